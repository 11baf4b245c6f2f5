/*
 * Lists the teacher's sent messages a page at a time and leads on to two screens, the homework
 * detail from a row and the composer from the settings button. The base class drives the list,
 * while the methods here supply its request, the subject text of a record and the screens to open.
 */
#include "homework/HomeworkListViewController.h"

#include "api/HttpConnctionManager.h"
#include "homeschool/MessageKinds.h"
#include "homework/HomeworkDetailViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(HomeworkListViewController)

void HomeworkListViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                 FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
        currentSelectDate, page, std::string(MessageKinds::kListSent), keyValueStr, smsMessageTypeStr,
        std::move(success), std::move(failure));
}

void HomeworkListViewController::prepareRecord(HomeworkListOutboxListDTO& record) {
    if (record.subjectName.value_or(std::string()).empty()) {
        record.subjectName = "不限";
    }
}

void HomeworkListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    // The lambda refers to `record`, so it must run while the record is still alive. An absent
    // `dataMarkId` is passed on as empty text.
    pushScreen("HomeworkDetailViewController", [&record](ui::ViewController& screen) {
        if (auto* detail = dynamic_cast<HomeworkDetailViewController*>(&screen)) {
            detail->dataMarkId = record.dataMarkId.value_or(std::string());
        }
    });
}

void HomeworkListViewController::settingBtnClicked() {
    pushScreen("HomeworkViewController", nullptr);
}

}  // namespace lumesca
