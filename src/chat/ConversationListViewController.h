#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "chat/ChatScreenEntry.h"
#include "chat/IMServerManagerDelegate.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace lumesca {

class ADTChatMessage;
class CommonAlertView;
class ServicePlanPopup;

// What the two designs of the message tab share: the tab and pushed modes, the chat manager's delegate
// role while on show (each received message rebuilds the rows), opening a chat, the help popup, and the
// delete or clear confirmation, which remembers the chat it names by id and type because the rows may be
// rebuilt while it shows. Main thread only.
class ConversationListViewController : public SpeRefreshAndLoadViewController,
                                       public ChatScreenEntry,
                                       public IMServerManagerDelegate,
                                       public CommonAlertViewDelegate {
  public:
    static constexpr const char* kTitle = "消息";
    static constexpr const char* kVisitorAlert = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";

    // The chat a confirmation names.
    struct PendingDeletion {
        std::string chatId;
        int chatType = 0;  // 0 one-to-one, 1 class group
    };

    explicit ConversationListViewController(Options options);
    ~ConversationListViewController() override;
    void init() override;
    // True: a pushed screen with a back button; false: the tab, with room for the tab bar.
    void initWithBack(bool back) override;
    void backBtnClicked() override;

    // Rebuilds the rows and reloads the table.
    virtual void refreshTableView() = 0;
    virtual void updateNewMsg(const nlohmann::json& userInfo) = 0;
    void requestData(bool isHeader) override;
    bool onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& message) override;
    void updateUserImageMethod();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // "hidden": a class whose group chat the hidden-class list names ("1034" and its "class_id").
    static bool isHiddenClassGroup(const nlohmann::json& hiddenClasses, const std::string& groupId);

    void tipLabel1Tap();
    void btnClicked();

    bool needBackBtn = false;
    const std::optional<PendingDeletion>& pendingDeletion() const { return pendingDeletion_; }

  protected:
    // Becomes the chat manager's delegate and refreshes, unless a pull-down refresh runs already.
    void becomeChatDelegateAndRefresh();
    // Makes the chat current and pushes its screen.
    void openChat(const std::shared_ptr<ADTChatMessage>& message, int chatType);
    // Asks "删除" with the text, "取消" and "确认", for that chat.
    void askToDelete(PendingDeletion deletion, const std::string& text);
    // Deletes the chat in the app's rows and the chat kit's store, as one deletion (ChatDeletions).
    static void deleteChat(const PendingDeletion& deletion);
    virtual void deletionConfirmed(const PendingDeletion& deletion) = 0;
    virtual void deletionCancelled() {}
    static void showNotice(const std::string& title, const std::string& text, const std::string& button);

  private:
    std::weak_ptr<CommonAlertView> deletionAlert_;
    std::optional<PendingDeletion> pendingDeletion_;
    std::shared_ptr<ServicePlanPopup> helpPopup_;
};

}  // namespace lumesca
