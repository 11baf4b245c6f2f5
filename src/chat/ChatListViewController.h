#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ConversationListViewController.h"
#include "chat/MessageCellModel.h"
#include "chat/MessageTimeTexts.h"
#include "foundation/NewMsgModel.h"
#include "platform/ui/TableViewProtocols.h"

namespace lumesca {

class ADTChatMessage;

// The message tab ("消息"): one list of rows that each open another screen: a class group chat and a class
// space row for each class of the user, the featured news and the topic circle, then the one-to-one chats,
// newest first, with previews, time texts and unread badges. The rows are rebuilt whole from the local
// tables at creation, at each appearance, on pull-down, on each chat message received while the list is the
// chat manager's delegate, and on UPDATE_USERINFO; new-item counters show at the next rebuild. While chat is
// not connected for the user, a line over the rows says so.
//
// Made by the tab root with initWithBack(false) (room for the tab bar, side menu on the back button) or
// pushed with initWithBack(true). Main thread only.
class ChatListViewController : public ConversationListViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
  public:
    static constexpr const char* kClassGroupChatTitle = "班级群聊";
    static constexpr const char* kClassSpaceTitle = "班级空间";
    static constexpr const char* kNewsTitle = "精彩资讯";
    static constexpr const char* kNewsSlogan = "每天一期，精彩无限！";
    static constexpr const char* kCircleTitle = "话题圈";
    static constexpr const char* kCircleSlogan = "交流、探讨教育经验!";
    static constexpr const char* kDeleteChatText = "确定删除该聊天以及所有聊天纪录？";
    static constexpr const char* kClearGroupText = "是否清空班级群聊里的所有内容？";
    static constexpr const char* kClearedText = "聊天内容已清空";
    static constexpr double kHeaderHeight = 0.00001;
    // The line over the rows while chat is not connected for the user.
    static constexpr const char* kChatDisconnectedText = "聊天未连接，正在连接…";
    static constexpr double kChatDisconnectedLineHeight = 30;

    ChatListViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- Rows ----
    // Rebuilds arrList (and arrSingleMsg) from the local tables.
    void setData();
    void refreshTableView() override;
    void updateUserInfo() { refreshTableView(); }
    void updateNewMsg(const nlohmann::json& userInfo) override;

    // ---- Table ----
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }

    std::vector<NewMsgModel> arrNewMsg;
    std::vector<MessageCellModel> arrList;
    std::vector<std::shared_ptr<ADTChatMessage>> arrSingleMsg;

  protected:
    void deletionConfirmed(const PendingDeletion& deletion) override;

  private:
    void openRow(const MessageCellModel& row);
    // Shows the line over the rows while chat is not connected, and takes it away once it is.
    void showChatConnection();

    MessageTimeTexts timeTexts_;
};

}  // namespace lumesca
