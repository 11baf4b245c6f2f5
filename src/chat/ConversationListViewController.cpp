/*
 * Holds the behaviour that the message lists share, leaving row building and the outcome of a
 * deletion to the deriving class. Avatar changes and new-message notices arrive through handlers
 * registered in init, while received chat messages arrive through the chat manager's delegate call
 * and end in refreshTableView. A deletion runs from askToDelete through the alert's answer to
 * deletionConfirmed or deletionCancelled, and the chat in question is held in pendingDeletion_
 * meanwhile.
 */
#include "chat/ConversationListViewController.h"

#include <algorithm>

#include "chat/ChatMainViewController.h"
#include "chat/IMServerManager.h"
#include "contacts/ServicePlanPopup.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ValueText.h"
#include "platform/os/Dispatch.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screens/ScreenRoutes.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

ConversationListViewController::ConversationListViewController(Options options)
    : SpeRefreshAndLoadViewController(options) {}

ConversationListViewController::~ConversationListViewController() {
    // The role is given up by raw address, because a shared pointer to this screen can no longer
    // be had while it is being destroyed.
    IMServerManager::sharedInstance().releaseIMDelegate(this);
}

void ConversationListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // The handlers hold the screen weakly, so registering them does not keep it alive, and a call
    // that comes after its end does nothing.
    const std::weak_ptr<ConversationListViewController> weak = selfAs(this);
    // Her picture on the slider button is the avatar change's record (ProfileAvatarChange), whichever page
    // asked for it and whether or not this list showed when it was taken.
    followOwner("UpdateUseImage", nullptr, [weak](const nlohmann::json&) {
        if (const auto screen = weak.lock()) {
            screen->updateUserImageMethod();
        }
    });
    observeNotification("NewMsgNotification", [weak](const os::Notification& notification) {
        if (const auto screen = weak.lock()) {
            screen->updateNewMsg(notification.userInfo);
        }
    });
}

void ConversationListViewController::initWithBack(bool back) {
    // The height change below is relative, so repeating it for the same mode would grow or shrink
    // the table again. As needBackBtn starts out false, a first call with false changes nothing.
    if (back == needBackBtn) {
        return;
    }
    needBackBtn = back;
    // The tab leaves room for the tab bar below its table; a pushed list does not.
    ui::Rect frame = tableView()->frame();
    // Both directions use the same amount, so going to the pushed mode and back restores the
    // former height.
    frame.size.height += back ? kBottomBarHeight : -kBottomBarHeight;
    tableView()->setFrame(frame);
    if (back) {
        resetBackBtnImage();
        if (backBtn) {
            backBtn->setHidden(false);
        }
    } else {
        setSliderBtn();
    }
}

void ConversationListViewController::backBtnClicked() {
    if (needBackBtn) {
        if (const auto navigation = navigationController()) {
            navigation->popViewController(true);
        }
        return;
    }
    onShowSliderView();
}

void ConversationListViewController::requestData(bool) {
    refreshTableView();
}

bool ConversationListViewController::onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>&) {
    // The rebuild is queued on the main thread, as the table may be touched only there. The method
    // returns true before the rows have changed.
    os::dispatch_main([weak = std::weak_ptr<ConversationListViewController>(selfAs(this))] {
        if (const auto screen = weak.lock()) {
            screen->refreshTableView();
        }
    });
    return true;
}

void ConversationListViewController::updateUserImageMethod() {
    updateUserImage(os::UserDefaults::standard()->stringForKey("userHeadImageUrl").value_or(""));
}

bool ConversationListViewController::isHiddenClassGroup(const nlohmann::json& hiddenClasses,
                                                        const std::string& groupId) {
    if (!hiddenClasses.is_array()) {
        return false;
    }
    return std::any_of(hiddenClasses.begin(), hiddenClasses.end(), [&groupId](const nlohmann::json& entry) {
        // An entry that is not an object, or has no class_id, counts as no match instead of
        // raising an error. With the code "1034", a class_id whose text is "56" matches the group
        // id "103456".
        const auto classId = entry.is_object() ? entry.find("class_id") : entry.end();
        return classId != entry.end() && std::string(IMServerManager::kAppCode) + textForm(*classId) == groupId;
    });
}

void ConversationListViewController::becomeChatDelegateAndRefresh() {
    IMServerManager::sharedInstance().setIMDelegate(std::static_pointer_cast<IMServerManagerDelegate>(selfAs(this)));
    const auto& header = tableView()->_header();
    if (!header || !header->isRefreshing()) {
        requestData(true);
    }
}

void ConversationListViewController::openChat(const std::shared_ptr<ADTChatMessage>& message, int chatType) {
    // The conversation is set up before the chat screen receives the message. The message must not
    // be null, since its chat id is read here.
    IMServerManager::sharedInstance().createCoversation_withChatType(message->m_chatId, chatType);
    auto chat = ui::make<ChatMainViewController>();
    chat->initWithMsg(message);
    ScreenRoutes::push(*this, chat);
}

void ConversationListViewController::askToDelete(PendingDeletion deletion, const std::string& text) {
    auto alert =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("删除", text, "取消", std::string("确认"));
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    // The chat and its alert are recorded before the alert shows, so an answer finds both. Asking
    // again replaces them, and an answer to the earlier alert is then ignored.
    pendingDeletion_ = std::move(deletion);
    deletionAlert_ = alert;
    alert->show();
}

void ConversationListViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    // Notices and other alerts name no chat.
    if (deletionAlert_.lock().get() != &alertView || !pendingDeletion_) {
        return;
    }
    // The record is copied and cleared before the hooks run, so a hook may call askToDelete again
    // without its new question being wiped afterwards.
    const PendingDeletion deletion = *pendingDeletion_;
    pendingDeletion_.reset();
    deletionAlert_.reset();
    // Index 1 is the confirming button; any other index counts as a cancel.
    if (index == 1) {
        deletionConfirmed(deletion);
    } else {
        deletionCancelled();
    }
}

void ConversationListViewController::deleteChat(const PendingDeletion& deletion) {
    IMServerManager::sharedInstance().deleteCoversation_withChatType(deletion.chatId, deletion.chatType);
}

void ConversationListViewController::showNotice(const std::string& title, const std::string& text,
                                                const std::string& button) {
    CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(title, text, button, std::nullopt)->show();
}

void ConversationListViewController::tipLabel1Tap() {
    helpPopup_ = ServicePlanPopup::showIn(view());
}

void ConversationListViewController::btnClicked() {
    if (helpPopup_) {
        // Dropping the popup after passing on the click makes a further click do nothing until
        // tipLabel1Tap shows a new one.
        helpPopup_->btnClicked();
        helpPopup_.reset();
    }
}

}  // namespace lumesca
