#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "chat/ChatCellDelegates.h"
#include "chat/ChatMainViewDelegate.h"
#include "chat/InputAndUploadView.h"
#include "chat/SelectFileView.h"
#include "media/RecordingOverlay.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/View.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace os {
struct Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ADTChatMessage;
class ADTIMGroup;
class RecordTipView;
class SpeCommonTableView;

// The whole surface of a chat: its own bar with title and back button (and a members button in groups),
// the message list with one bubble per section, the new-message tip, the input bar, the more panel, the
// emoji panel and the recording tips. It picks each row's bubble and height, follows the keyboard and the
// panels, and reports every action to its delegate. Main thread only.
class ChatMainView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public InputBarHost,
                     public SelectEmojiScrollerViewDelegate,
                     public ChatBaseTableViewCellDelegate,
                     public ChatTextTableViewCellDelegate,
                     public ChatAudioTableViewCellDelegate,
                     public ChatPictureTableViewCellDelegate,
                     public ChatAnswerAtTableViewCellDelagate {
  public:
    static constexpr const char* kAnswerTitle = "Lumesca在线答疑";
    static constexpr double kBarMoveSeconds = 0.2;
    static constexpr double kMorePanelLift = 80;
    static constexpr double kEmojiPanelHeight = 216;

    // initWithFrame_withMsg and initWithFrame_withGroup.
    static std::shared_ptr<ChatMainView> initWithFrame_withMsg(ui::Rect frame, const ADTChatMessage& message);
    static std::shared_ptr<ChatMainView> initWithFrame_withGroup(ui::Rect frame, std::shared_ptr<ADTIMGroup> group);
    using ui::View::View;
    ~ChatMainView() override;

    // ---- List ----
    void setSourceDataAndRefreshView(std::vector<std::shared_ptr<ADTChatMessage>> messages);
    // History: each row where its time puts it among the rows shown.
    void AddSourceDataAndRefreshView(const std::vector<std::shared_ptr<ADTChatMessage>>& messages);
    // A row of this chat: the user's own send, or a new message, at the bottom.
    void addNewMsg(const std::shared_ptr<ADTChatMessage>& message);
    // The user's own send of any kind (text, picture, voice): at the bottom, and the list follows it there.
    void addSentMsg(const std::shared_ptr<ADTChatMessage>& message);
    // A message that came in: at the bottom when it is the newest, otherwise where its time puts it among
    // the rows shown (an offline message delivered late, a resend's echo), as the stored chat reads back.
    void addArrivedMsg(const std::shared_ptr<ADTChatMessage>& message);
    void reloadView();
    void scrollToBottom();
    void newMessageTap();
    void updateCelllWithCid_WithStatus(const std::string& key, int status);
    void updateFileCelllWithCid_WithUrl(const std::string& key, const std::string& url);
    const std::vector<std::shared_ptr<ADTChatMessage>>& m_arrMsg() const { return messages_; }
    std::vector<std::shared_ptr<ADTChatMessage>>& mutableMessages() { return messages_; }
    const std::shared_ptr<SpeCommonTableView>& m_table() const { return table_; }

    // ---- Panels and tips ----
    void showSelectEmojiView();
    void hideSelectEmojiView();
    void setUploadPicBtnWithState(bool open) override;
    void setUploadAudioBtnWithState(bool on) override;
    void hideKeyboard();

    // ---- Input bar ----
    bool uploadComment(const std::string& text) override;
    bool isInputEmjiing() override { return isInputEmojiing_; }
    void setInputFlagToNo() override { isInputEmojiing_ = false; }

    // ---- More panel and emoji panel ----
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    int index) override;

    // ---- Cells ----
    void headClicked(const std::string& userId) override;
    void sendFailedMarkTapped(ChatBaseTableViewCell& cell) override;
    void ChatTextTableViewCellLongPressed(ChatTextTableViewCell& cell) override;
    void ChatAudioTableViewCellLongPressed(ChatAudioTableViewCell& cell) override;
    void ChatPictureTableViewCellLongPressed(ChatPictureTableViewCell& cell) override;
    void hideKeyBoard() override { hideKeyboard(); }
    void onSeeCurrentImageIdBigPic(const std::string& path) override;
    void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths, std::size_t index) override;
    void onSeeInfo(const std::string& msgId) override;

    // ---- Table ----
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 0.0; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 0.0; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    void backBtnClicked(ui::Control& sender);
    void clearHistoryMsg(ui::Control& sender);

    std::weak_ptr<ChatMainViewDelegate> m_delegate;
    const std::shared_ptr<ADTChatMessage>& m_oppositeChater() const { return oppositeChater_; }
    const std::shared_ptr<ADTIMGroup>& m_group() const { return group_; }
    const std::shared_ptr<InputAndUploadView>& m_input() const { return input_; }
    const std::shared_ptr<SelectFileView>& m_selectFileView() const { return selectFileView_; }
    const std::shared_ptr<SelectEmojiScrollerView>& m_selectEmojiView() const { return selectEmojiView_; }
    const std::shared_ptr<RecordTipView>& m_tipView() const { return recording().tipView(); }
    const std::shared_ptr<ui::ImageView>& newMessageTip() const { return newMessageTip_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& membersButton() const { return membersButton_; }
    bool isScrolledToBottom() const { return isScrolledToBottom_; }

  protected:
    std::shared_ptr<InputBarListener> inputBarListener() const override { return m_delegate.lock(); }
    ui::View& recordingSurface() override { return *this; }

  private:
    void build(bool group, bool answering);
    void buildBar(bool group);
    void observeKeyboard(bool skin);
    void keyboardWillShow(const os::Notification& notification);
    void moveInputBarBy(double offset, bool showing);
    bool isLastRowVisible() const;
    std::vector<std::string> picturePaths() const;
    void forgetHeights() {
        heights_.clear();
        rowHeights_.clear();
    }

    std::shared_ptr<ADTChatMessage> oppositeChater_;
    std::shared_ptr<ADTIMGroup> group_;
    std::shared_ptr<SpeCommonTableView> table_;
    std::vector<std::shared_ptr<ADTChatMessage>> messages_;
    // What a row's height is measured for besides its text.
    struct RowHeightKey {
        std::string id;
        int timeLabState = 0;
        int contentType = 0;
        static RowHeightKey of(const ADTChatMessage& message);
        bool describes(const ADTChatMessage& message) const;
        bool operator==(const RowHeightKey&) const = default;
    };
    struct RowHeightKeyHash {
        std::size_t operator()(const RowHeightKey& key) const;
    };
    // Row heights by row key and time-line state: a new message measures no other row again.
    std::unordered_map<RowHeightKey, double, RowHeightKeyHash> heights_;
    // The height each section showed last, with what it was measured for. A reload asks every row again:
    // a row still in its place answers from here without building its key or searching the map.
    struct ShownRowHeight {
        const ADTChatMessage* row = nullptr;
        RowHeightKey key;
        double height = 0;
    };
    std::vector<ShownRowHeight> rowHeights_;
    std::shared_ptr<ui::ImageView> navi_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> membersButton_;
    std::shared_ptr<InputAndUploadView> input_;
    std::shared_ptr<SelectFileView> selectFileView_;
    std::shared_ptr<SelectEmojiScrollerView> selectEmojiView_;
    std::shared_ptr<ui::ImageView> newMessageTip_;
    bool isInputEmojiing_ = false;
    bool isScrolledToBottom_ = false;
    double lastKeyboardOffset_ = 0;
    double originalCenterY_ = 0;
};

}  // namespace lumesca
