/*
 * Fills in the two ends of the inherited month list: how one page is requested and what a tapped
 * row opens. The month, the search text and the message kind come from fields of the base, the
 * child from the user defaults.
 */
#include "homework/PHomeworkListViewController.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "homeschool/MessageKinds.h"
#include "homework/HomeworkScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {
namespace {

std::string parentListChildId() {
    return os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

}  // namespace

LUMESCA_REGISTER_CLASS(PHomeworkListViewController)

void PHomeworkListViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                  FailedBlock failure) {
    HttpConnctionManager::sharedInstance()
        .getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
            // List type "2", as the parent message list has always asked (the inbox asks "1").
            currentSelectDate, page, std::string(MessageKinds::kListSent), keyValueStr, smsMessageTypeStr,
            parentListChildId(), std::move(success), std::move(failure));
}

void PHomeworkListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    // The lambda borrows `record` by reference, so it must run before openRecord returns; keeping
    // it for later would need a copy.
    pushScreen("PHomeworkDetailViewController", [&record](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeworkScreenEntry*>(&screen)) {
            entry->initWithBtnTag(kDetailBtnTag);
            // The id is optional in a list record. A row without one still opens the detail, with
            // an empty id.
            entry->setDataMarkId(record.dataMarkId.value_or(std::string()));
        }
    });
}

}  // namespace lumesca
