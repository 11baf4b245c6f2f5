/*
 * Requests the teacher's sent messages one page at a time, narrowed by date, key value and message
 * type, and makes sure each prepared record has a subject to show.
 */
#include "homeschool/TeacherMessageListViewController.h"

#include "api/HttpConnctionManager.h"
#include "homeschool/MessageKinds.h"

namespace lumesca {

void TeacherMessageListViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                       FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
        currentSelectDate, page, std::string(MessageKinds::kListSent), keyValueStr, smsMessageTypeStr,
        std::move(success), std::move(failure));
}

void TeacherMessageListViewController::prepareRecord(HomeworkListOutboxListDTO& record) {
    // An absent subject and an empty one both become "不限"; any other name stays.
    if (record.subjectName.value_or(std::string()).empty()) {
        record.subjectName = "不限";
    }
}

}  // namespace lumesca
