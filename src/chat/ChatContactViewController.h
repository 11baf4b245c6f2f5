#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/ConversationListViewController.h"
#include "foundation/NewMsgModel.h"
#include "foundation/RollAdsDataDTO.h"
#include "foundation/SqliteDataManager.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/WebViewViewControllerDelegate.h"
#include "widgets/FloatView.h"

namespace ui {
class View;
}

namespace lumesca {

// The message-centre design of the message tab: one section with the class group chats (hidden classes left
// out), the class spaces of all classes, the home-school, timetable and featured-news rows, then the
// one-to-one chats, newest first. Self-registered users get a notice cover instead. No screen of the
// system opens it. Main thread only.
class ChatAdsCarousel;

class ChatContactViewController : public ConversationListViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public FloatViewDelegate,
                                  public WebViewViewControllerDelegate {
  public:
    static constexpr const char* kRegisteredAlert = "本功能仅限Lumesca用户使用";
    static constexpr const char* kCoverLine = "本功能仅限Lumesca用户使用";
    static constexpr const char* kCoverHelpLine = "如何成为Lumesca用户？点击查看";
    static constexpr const char* kDeleteChatText = "确定删除该聊天以及所有聊天纪录";
    static constexpr const char* kClearGroupText = "是否清空班级群聊里的所有内容？";
    static constexpr const char* kChatClearedText = "聊天内容已清空";
    static constexpr const char* kGroupClearedText = "班级群聊内容已清空";
    static constexpr const char* kNewsPushKey = "newconsult";
    static constexpr double kRowHeight = 60;
    static constexpr const char* kNewChatTitle = "选择操作";
    static constexpr const char* kLotteryImage = "yaohongbao@2x";
    static constexpr const char* kLotteryCloseImage = "closeicon2@2x";
    static constexpr double kLotteryWidth = 83.5;
    static constexpr double kLotteryHeight = 84;

    // One row: what it is and what it shows.
    enum class RowKind { ClassGroupChat, ClassSpace, HomeSchool, Timetable, FeaturedNews, OneToOneChat };

    ChatContactViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refreshTableView() override;
    void updateNewMsg(const nlohmann::json& userInfo) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }

    // Row kind at a row of the one section.
    RowKind kindOfRow(int row) const;
    std::string timetableUrl() const;

    // ---- Features no control starts ----
    void searchBtnClicked();
    // 5 without a lottery; else 2 before it starts, 1 after it ended, 0 while it runs (with `showTip` a
    // non-zero status shows its tip for 1 s).
    int isActivity(bool showTip);
    // The "新建聊天" sheet: "添加好友" and "发起群聊", neither of which leads anywhere yet.
    void createNewChat();
    // An advertisement reply: its "data" becomes m_arrAds and the table header the carousel of their
    // pictures.
    void parseGetRollAdsData(const nlohmann::json& reply);
    // Shows the lottery's floating icon to members while the lottery runs or runs on another hour of the
    // day; removes it otherwise.
    void CheckActivity();
    const std::shared_ptr<FloatView>& floatView() const { return floatView_; }
    const std::shared_ptr<ChatAdsCarousel>& adsCarousel() const { return adsCarousel_; }
    int curPage() const;

    // FloatViewDelegate: a tap opens the lottery; the close button does nothing more.
    void viewClicked() override;
    // WebViewViewControllerDelegate: an advertisement page asking for a new window opens the lottery.
    void onOpenNewWindow() override;

    Groups m_arrGroup;
    nlohmann::json m_arrHideGroup = nlohmann::json::array();
    Groups m_arrShowGroup;
    ChatMessages m_arrHistoryChatMsg;
    std::vector<NewMsgModel> arrNewMsg;
    std::vector<std::shared_ptr<RollAdsDataDTO>> m_arrAds;
    const std::shared_ptr<ui::View>& registeredCover() const { return registeredCover_; }

  protected:
    void deletionConfirmed(const PendingDeletion& deletion) override;
    void deletionCancelled() override { requestData(true); }

  private:
    void openChatCounted(const std::shared_ptr<ADTChatMessage>& message, int chatType, const char* operation);
    void showRegisteredCover();
    // Visitors and self-registered users get the notice instead of the members' features.
    bool refusesGuest();
    void adTapped(int index);
    static bool lotteryIsOpen();
    void openLottery();

    std::shared_ptr<ui::View> registeredCover_;
    std::shared_ptr<ChatAdsCarousel> adsCarousel_;
    std::shared_ptr<FloatView> floatView_;
};

}  // namespace lumesca
