#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/HttpConnctionManagerDelegate.h"
#include "chat/ChatMainViewDelegate.h"
#include "chat/ChatScreenEntry.h"
#include "chat/IMServerManagerDelegate.h"
#include "halyard/VYConversation.h"
#include "media/RecordingDelegate.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Alert.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace os {
class Timer;
}

namespace lumesca {

class ADTChatMessage;
class ADTIMGroup;
class ChatBaseTableViewCell;
class ChatMainView;
class CommonAlertView;

// The conversation screen, one-to-one or in a group: it turns what the chat view reports into chat rows,
// sends them through the chat manager (which stores each before the kit takes it), listens to the manager
// while it is the screen in view, and shows pictures in the photo browser.
//
// Sending addresses the manager's current conversation, which a later chat screen replaces: each screen
// makes the conversation it opened with current again when it appears and before each send. Main thread
// only.
class ChatMainViewController : public BaseViewController,
                               public ChatScreenEntry,
                               public ChatMainViewDelegate,
                               public IMServerManagerDelegate,
                               public sdk::ImagePickerControllerDelegate,
                               public sdk::PhotoBrowserDelegate,
                               public sdk::RefreshViewDelegate,
                               public ui::AlertDelegate,
                               public RecordingDelegate,
                               public HttpConnctionManagerDelegate,
                               public CommonAlertViewDelegate {
  public:
    static constexpr const char* kNotLoggedInTip = "登录im服务器失败，请稍后再试。";
    static constexpr const char* kEmptyChatHint = "您可以通过文字、图片、语音与班级成员聊天";
    static constexpr const char* kActionSheetTitle = "选择操作";
    static constexpr const char* kCopyButton = "复制";
    // The voice engine leaves the cap of a recording to the screen: at this length it is ended and sent.
    static constexpr double kMaxRecordingSeconds = 60;
    static constexpr double kRefreshCeilingSeconds = 30;
    static constexpr const char* kDeleteFailedTip = "删除失败";
    static constexpr const char* kDeleteSucceededTip = "删除成功";
    static constexpr int kReportAlertTag = 10;

    ChatMainViewController() = default;
    ~ChatMainViewController() override;

    // ---- Entry ----
    void initWithMsg(std::shared_ptr<ADTChatMessage> message) override;
    void initWithMsg(std::shared_ptr<ADTIMGroup> group) override;

    // ---- Life cycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void refreshView();
    void refreshViewBeginRefreshing(sdk::RefreshBaseView& refreshView) override;

    // ---- Chat view ----
    void backBtnClicked() override;
    void onSeeCurrentInfo(const std::shared_ptr<ADTIMContacter>& contact,
                          const std::shared_ptr<ADTIMGroup>& group) override;
    bool sendMsgWith(const ADTChatMessage& message) override;
    void selectEmotionBtn() override;
    void selectTakePhotoBtn() override;
    void selectPhotoBtn() override;
    void onRemoveTipView() override;
    void startRecord() override;
    void cancenRecord() override;
    void endRecordAndSend() override;
    void ChatTextTableViewLongPressed(ChatBaseTableViewCell& cell) override;
    void ChatPictureTableViewCellLongPressed(ChatBaseTableViewCell& cell) override;
    void ChatAudioTableViewCellLongPressed(ChatBaseTableViewCell& cell) override;
    void onSeeCurrentImageIdBigPic(const std::string& path) override;
    void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths, std::size_t index) override;
    void headClicked(const std::string& userId) override;
    // A failed message of any kind is sent again as the same message.
    void sendFailedMarkTapped(ChatBaseTableViewCell& cell) override;

    // ---- Chat manager ----
    bool showsConversation(const halyard::VYConversation& conversation) const override;
    bool onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& message) override;
    bool OnGetHistoryMessages(const std::vector<std::shared_ptr<ADTChatMessage>>& messages) override;
    bool Msg_SendStatus_Progress(const halyard::VYMessagePtr& message, int status, float progress) override;
    bool levelMeterChanged(int level) override;

    // ---- Pictures ----
    void sendPicture(const ADTChatMessage& message);
    void sendAudio(const ADTChatMessage& message);
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                std::size_t index) override;
    void photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser& browser) override;

    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;

    // ---- Older recorder and upload path, resend, delete, clear ----
    void recordingStopped() override {}
    void recordingFinishedWithFileName_time(const std::string& fileName, double time) override;
    void recordingTimeout(const std::string& fileName) override;
    using RecordingDelegate::levelMeterChanged;
    void uploadAudioSucceed_returnedDic(const std::string& filePath, const nlohmann::json& returnedDic) override;
    void uploadAudioFailed_error(const std::string& filePath, const ApiError& error) override;
    void reSendFailedMsg(const ADTChatMessage& message);
    void deleteMsg(std::int64_t messageKey);
    // One-to-one chats only: asks before deleting the whole chat.
    void clearAllMsgWith(const ADTChatMessage& message);
    void reportMsg();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    int m_duration() const { return duration_; }
    bool m_isResendFile() const { return isResendFile_; }

    const std::shared_ptr<ChatMainView>& m_mainView() const { return mainView_; }
    const std::shared_ptr<ADTChatMessage>& m_currentMsg() const { return currentMsg_; }
    const std::shared_ptr<ADTIMGroup>& m_group() const { return group_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const halyard::VYConversationPtr& conversation() const { return conversation_; }

  private:
    void buildMainView();
    // The id the chat's rows are stored under: the other user's, or the group's.
    std::string chatId() const;
    // Whether the row belongs to this chat: its kind (one-to-one or group) and its chat id.
    bool isRowOfThisChat(const ADTChatMessage& row) const;
    // Makes this screen's conversation the chat manager's current one again.
    void restoreConversation() const;
    bool ensureLoggedIn();
    // Now, and the time line when no row of the minute shows one yet.
    void stampNow(ADTChatMessage& row) const;
    void removeEmptyHint();
    // A chat shown again: another screen heard the chat manager meanwhile, so rows that arrived and the
    // marks the kit gave this chat's sends reached only the store. The list loads again when it differs.
    void showWhatChangedWhileHidden();
    // Stores the row's status and sets it on the row the list shows.
    void markRow(const std::string& key, int status);
    // A picture or voice row: sent through the manager, then stored and shown as being sent.
    void sendMedia(const ADTChatMessage& message);
    void stopRecordingCap();
    // The template row as a voice of the last older-recorder length from this user.
    ADTChatMessage olderVoiceRow(int status) const;
    void openBrowserAt(std::size_t index);

    std::shared_ptr<ChatMainView> mainView_;
    std::shared_ptr<ADTChatMessage> currentMsg_;
    std::shared_ptr<ADTIMGroup> group_;
    halyard::VYConversationPtr conversation_;
    std::weak_ptr<ChatBaseTableViewCell> reSendCell_;
    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<sdk::BrowserPhoto>> arrofimage_;
    std::shared_ptr<os::Timer> recordingCap_;
    bool isRecordSuccess_ = false;
    bool isResendFile_ = false;
    int duration_ = 0;
    std::shared_ptr<CommonAlertView> clearAlert_;
    bool isRecording_ = false;
    bool hasAppeared_ = false;
};

}  // namespace lumesca
