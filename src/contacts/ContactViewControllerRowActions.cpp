// The contacts tab's answers to its rows: calls, SMS, invitations, the New-Year greeting, and the answer
// to a group-creation screen.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/SendSMSBlessingView.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/IntegerText.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Device.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/IMServerManagerInterface.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Shared by the tips of calls to showTip here, so a success and a refusal stay up equally long.
constexpr int kRowActionTipSeconds = 1;
// Content type of the message that opens a new group's chat.
constexpr int kRowActionGroupInviteContent = 5;

}  // namespace

// ---- Calls, SMS, invitations ----

void ContactViewController::onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) {
    if (!contact) {
        return;
    }
    // The number is kept in phoneNum before the call is placed, and it stays there until the next
    // call tap replaces it.
    phoneNum = ContactCall::numberOf(*contact);
    ContactCall::placeCall(*contact);
}

void ContactViewController::onSmsBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) {
    if (contact) {
        ContactCall::openSms(*contact);
    }
}

void ContactViewController::onInviteClicked(const std::shared_ptr<ADTIMContacter>& contact) {
    if (!contact) {
        return;
    }
    // The alert hands back only a button index, so the contact waits here for the answer; a later
    // invitation replaces it.
    m_inviter = contact;
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        fmt::format(fmt::runtime(kInviteTitleFormat), contact->m_strName), "", "确认", std::string("取消"));
    // The cast picks one of the screen's several base interfaces, the one the alert reports its
    // buttons to.
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void ContactViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Index 0 is the answer that sends the invitation; with any other index nothing is sent and
    // m_inviter keeps its contact. The null check matters because inviteConfirmed dereferences
    // m_inviter without looking.
    if (index == 0 && m_inviter) {
        inviteConfirmed();
    }
}

void ContactViewController::inviteConfirmed() {
    // The callbacks hold the screen weakly, so a pending request doesn't keep a closed screen
    // alive, and an answer that comes after it is gone shows nothing.
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().inviteContact_successedBlock_failedBolck(
        m_inviter->m_strId, m_inviter->m_strType,
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // An answer that arrives can still be a refusal, which is told in the reply's own
            // words; the second callback has no reply to quote and uses a fixed text.
            if (isReplySuccess(reply)) {
                // The contact tables refresh on the invitation's announcement (ContactInvites).
                screen->showTip("邀请成功", kRowActionTipSeconds);
            } else {
                screen->showTip(replyRefusalText(reply, "desc"), kRowActionTipSeconds);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->showTip("邀请失败", kRowActionTipSeconds);
            }
        });
}

// ---- New-Year greeting ----

std::string ContactViewController::greetingText() {
    // The sender's name comes from the local contact tables, found by the chat id of the logged-in
    // user. Without a row the name is empty and a teacher's greeting reads "新年好,老师向您拜年啦!".
    const auto ownRow = sqliteADO::queryChaterWithUserId(ClassContactStore::chatIdOfUser(LoginUserUtil::userId()));
    const std::string name = ownRow ? ownRow->m_strName : std::string();
    const std::string roleWord = LoginUserUtil::isTeacher() ? "老师" : "家长";
    // Keeps the role word from appearing twice: for a teacher, both "王" and "王老师" give
    // "新年好,王老师向您拜年啦!". The word counts wherever it stands in the name.
    const bool nameHoldsRole = name.find(roleWord) != std::string::npos;
    return fmt::format("新年好,{}{}向您拜年啦!", name, nameHoldsRole ? std::string() : roleWord);
}

void ContactViewController::setTabBarHidden(bool hidden) {
    // The container is held weakly; when it is gone or was never set, the call does nothing.
    if (const auto container = m_delegate.lock()) {
        container->setTabbarHide(hidden);
    }
}

void ContactViewController::onNewYearClicked(ContactTableViewCell& cell) {
    // The contact, not the row: the table may give the row to another person before the answer comes.
    bnContact_ = cell.contact();
    auto panel = ui::make<SendSMSBlessingView>(ui::Screen::main().bounds(), greetingText());
    panel->setPlaceholderColor(ui::Color::black());
    panel->setTag(kGreetingPanelTag);
    panel->delegate = std::static_pointer_cast<SendSMSBlessingViewDelegate>(selfAs(this));
    view()->addSubview(panel);
    // Only a weak reference is kept, so this field doesn't prolong the panel's life once it has
    // left the view.
    greetingPanel_ = panel;
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    // The tab bar is hidden from the panel's completion callback. Whatever ends the greeting has
    // to bring it back, as EndByCancel and the successful send do.
    panel->showMenuWithBool_complete(true, [weak] {
        if (const auto screen = weak.lock()) {
            screen->setTabBarHidden(true);
        }
    });
}

void ContactViewController::EndComment_withText(SendSMSBlessingView& panel, const std::string& text) {
    // A local copy, because a tap on another row replaces bnContact_ while the request is out; the
    // answer must mark the person this text went to.
    const auto contact = bnContact_;
    const std::string receiverId = contact ? ClassContactStore::userIdOfChatId(contact->m_strId) : std::string();
    // Covers both a missing contact and a chat id that yields no user id. It returns before the
    // waiting view goes up, so there is none to take down.
    if (receiverId.empty()) {
        LOG_WARN("a greeting for a contact without a user id is not sent");
        return;
    }
    // Login types 0 and 1 are sent as "1" and every other value as "0", so type 2 gives "0".
    const std::int32_t loginType = saturatingInt32Value(contact->m_strLoginType);
    const std::string isaliver = loginType == 0 || loginType == 1 ? "1" : "0";
    showWaitingView();
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    // weak_from_this knows the panel only by its base type, so the aliasing constructor pairs that
    // ownership with the address of the derived panel. If no shared pointer owns the panel, the
    // result is simply expired and the removal below is skipped.
    const std::weak_ptr<SendSMSBlessingView> sentFrom =
        std::shared_ptr<SendSMSBlessingView>(panel.weak_from_this().lock(), &panel);
    HttpConnctionManager::sharedInstance().sendSmsToContacts_type_isaliver_content_successedBlock_failedBlock(
        receiverId, "1", isaliver, text,
        [weak, sentFrom, contact](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // A refusal leaves the panel, the tab bar and bnContact_ as they are, so the text
            // isn't lost. Only the waiting view has to go.
            if (!isReplySuccess(reply)) {
                screen->removeAllWaitingView();
                screen->showTip(replyRefusalText(reply), kRowActionTipSeconds);
                return;
            }
            // Removes the panel this text was sent from rather than greetingPanel_, which may
            // point to a newer one by now.
            if (const auto shown = sentFrom.lock()) {
                shown->removeFromSuperview();
            }
            screen->setTabBarHidden(false);
            // The flag is set on the contact record before the reload, so that rows drawn from
            // that record can show it. The pointer can't be null here, since a null contact has no
            // receiver id and returned earlier.
            contact->m_isBn = true;
            screen->tableView()->reloadData();
            screen->removeAllWaitingView();
            screen->greetingSent(reply);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->removeAllWaitingView();
                screen->showTip("发送失败", kRowActionTipSeconds);
            }
        });
}

void ContactViewController::greetingSent(const nlohmann::json& reply) {
    // The reply's "number" picks the tip: 0 gives the plain success text, while 3 gives
    // "您获取了3次摇红包机会" and also fetches the campaign's details.
    const std::int64_t chances = integerForKey(reply, "number");
    if (chances == 0) {
        showTip("拜年成功", kRowActionTipSeconds);
        return;
    }
    showTip(fmt::format("您获取了{}次摇红包机会", chances), kRowActionTipSeconds);
    // These callbacks capture no screen, so the details are saved even if the tab has closed
    // meanwhile. A failure is silent, because the greeting itself has already gone out.
    HttpConnctionManager::sharedInstance().getActivityTime_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(),
        [](const nlohmann::json& campaign) {
            if (isReplySuccess(campaign)) {
                ActivityDataModal::sharedInstance().saveActivityDetail(campaign);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

void ContactViewController::EndByCancel() {
    // Undoes the hiding done when the panel opened.
    setTabBarHidden(false);
}

// ---- Group creation ----

void ContactViewController::CreateGroupSucceed_GroupName(const std::string& groupId, const std::string& groupName) {
    // The chat service may be absent. The steps below still run then: the message is marked as
    // failed and the chat screen is opened all the same.
    auto* chat = IMServerManagerInterface::sharedInstance();
    if (chat) {
        chat->createCoversation_withChatType(groupId, 1);
    }
    auto message = std::make_shared<ADTChatMessage>();
    // For a group chat the other side and the chat itself are the same thing, so both ids are the
    // group's. Chat type 1 matches the type the conversation was created with.
    message->m_oppositeChaterId = groupId;
    message->m_chatId = groupId;
    message->m_chatType = 1;
    message->m_strOppositeSideName = groupName;
    message->m_contentType = kRowActionGroupInviteContent;
    message->m_strMessageBody = "invite";
    // The null check comes first, so without a service nothing is sent and accepted is false,
    // which gives status -1.
    const bool accepted = chat && chat->sendMessage(*message);
    message->m_messageStatus = accepted ? 0 : -1;
    // Without a row id there is no stored message to update; with one, the stored status is
    // brought in line with the object the chat screen receives.
    if (!message->m_idInDB.empty()) {
        sqliteADO::updateMsgStatusTo_withCid(message->m_messageStatus, message->m_idInDB);
    }
    const auto screen = ui::ClassRegistry::shared().createController("ChatMainViewController");
    // The screen is created by its registered name, so this file needs only the entry interface.
    // If nothing was created, or the screen lacks that interface, the cast gives null and nothing
    // is pushed.
    if (auto* entry = dynamic_cast<ChatScreenEntry*>(screen.get())) {
        // The message is handed over before the push, so the screen knows its chat by the time it
        // appears.
        entry->initWithMsg(message);
        if (const auto navigation = navigationController()) {
            navigation->pushViewController(screen, true);
        }
    }
}

}  // namespace lumesca
