/*
 * Handles the call and reply buttons of a message row, both of which find the sender by looking up
 * a contact under the row's sendUserId. A call takes two steps: the tap checks that a contact
 * exists, keeps the row in callRecord_ and asks, and the answer takes that row out and dials. A
 * reply first sends the replied mark, then opens a chat if a contact is found.
 */
#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "chat/ChatScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "homeschool/HomeSchoolMessageListViewController.h"
#include "homeschool/PhoneCall.h"
#include "platform/os/UserDefaults.h"
#include "screens/IMServerManagerInterface.h"
#include "widgets/CommonAlertView.h"

// Reaching a row's sender: a call to the sender's class-network short number, or a one-to-one chat.
namespace lumesca {
namespace {

constexpr const char* kSenderChatOperation = "1";

// The key is the prefix plus the id, so sendUserId "55" is looked up as "1034_55"; a row without a
// sender id looks up the bare prefix.
std::shared_ptr<ADTIMContacter> senderContactOf(const HomeworkListOutboxListDTO& record) {
    return sqliteADO::queryChaterWithUserId("1034_" + record.sendUserId.value_or(std::string()));
}

}  // namespace

void HomeSchoolMessageListViewController::callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(
    ui::Control&, const ui::IndexPath& indexPath) {
    auto record = recordAt(indexPath.section);
    if (!record) {
        return;
    }
    const auto contact = senderContactOf(*record);
    if (!contact) {
        // Someone outside the user's classes: there is no number to offer.
        showAlert("提示", kNoNumber);
        return;
    }
    // Only the contact's existence has been checked so far. An empty or "0" short number comes to
    // light in dial, after the user confirms.
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "提示", fmt::format("是否拨打{}老师的电话", contact->m_strName), "取消", std::string("确定"));
    alert->setTag(indexPath.section);
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    // The answer calls this row's sender even if a reload has moved the rows meanwhile.
    callRecord_ = std::move(record);
    alert->show();
}

void HomeSchoolMessageListViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Taken out before the index is tested, so a refusal clears the row too and a later answer
    // cannot dial it again.
    const auto record = std::exchange(callRecord_, nullptr);
    if (index == 1 && record) {
        dial(*record);
    }
}

void HomeSchoolMessageListViewController::dial(const HomeworkListOutboxListDTO& record) {
    const auto contact = senderContactOf(record);
    const std::string shortNumber = contact ? contact->m_strShortDn : std::string();
    // A null contact also leaves shortNumber empty and returns here, which is why contact can be
    // dereferenced below.
    if (shortNumber.empty() || shortNumber == "0") {
        showAlert("提示", kNoNumber);
        return;
    }
    sqliteADO::insertHistoryContactWith(*contact);
    PhoneCall::dial(shortNumber);
}

// With no current child stored, a non-teacher's mark goes out with an empty child id.
std::string HomeSchoolMessageListViewController::childIdOfRows() {
    return LoginUserUtil::isTeacher()
               ? std::string("0")
               : os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

void HomeSchoolMessageListViewController::replayBtnActionHomeworkListTableViewCellDelegate_indexPath(
    ui::Control&, const ui::IndexPath& indexPath) {
    const auto record = recordAt(indexPath.section);
    if (!record) {
        return;
    }
    // Sent ahead of the contact lookup, so the mark does not depend on a chat being possible. Both
    // callbacks are empty: the chat opens without waiting for the outcome.
    HttpConnctionManager::sharedInstance().messageReplied_userChildrenId_successBlock_failedBolck(
        record->dataMarkId.value_or(std::string()), childIdOfRows(), [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});

    const auto contact = senderContactOf(*record);
    if (!contact) {
        return;  // no chat address for a sender outside the user's classes
    }
    if (auto* chat = IMServerManagerInterface::sharedInstance()) {
        chat->createCoversation_withChatType(contact->m_strId, 0);
    }
    auto message = std::make_shared<ADTChatMessage>();
    message->m_oppositeChaterId = contact->m_strId;
    message->m_chatId = contact->m_strId;
    message->m_strOppositeSideName = contact->m_strName;
    // The message is captured by reference, so the callback has to run before pushScreen returns.
    const bool opened = pushScreen("ChatMainViewController", [&message](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<ChatScreenEntry*>(&screen)) {
            entry->initWithMsg(message);
        }
    });
    // Recorded only when the class name produced a screen.
    if (opened) {
        SqliteDataManager::sharedInstance().updateUserOperation(kSenderChatOperation);
    }
}

}  // namespace lumesca
