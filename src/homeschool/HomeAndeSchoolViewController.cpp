/*
 * Supplies the teacher's side of a message list whose paging, table and bars live in the base
 * class. The base calls the overrides here for the filter, the request, the cells and the opening
 * of a row, and nearly all of them branch on `btnTagNumber`, the tag of the chosen column. Loading
 * the page also clears the home-school counter of each class group found in the local database.
 */
#include "homeschool/HomeAndeSchoolViewController.h"

#include "api/HttpConnctionManager.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/sqliteADO.h"
#include "homework/HomeworkScreenEntry.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/NewMsgManager.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {
namespace {

constexpr std::string_view kTeacherListClassGroupPrefix = "1034";
constexpr const char* kTeacherListHomeSchoolCounter = "1";

}  // namespace

LUMESCA_REGISTER_CLASS(HomeAndeSchoolViewController)

void HomeAndeSchoolViewController::viewDidLoad() {
    // The names must be set before the base `viewDidLoad`, which builds the strip from them. The
    // base asks for two columns, so the third name gets no button.
    btnNameArr = {"收件箱", "发件箱", "课程表"};
    HomeSchoolMessageListViewController::viewDidLoad();
    setTitle(kTitle);
    markClassesSeen();
}

void HomeAndeSchoolViewController::markClassesSeen() {
    for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
        // A class group's chat id is "1034" and the class id; other groups have no home-school counter.
        if (group && group->m_strGroupId.starts_with(kTeacherListClassGroupPrefix)) {
            // Only the part after the prefix is passed on: group id "103456" gives class id "56".
            NewMsgManager::sharedInstance().refreshNewMsg_ClassId(
                kTeacherListHomeSchoolCounter, group->m_strGroupId.substr(kTeacherListClassGroupPrefix.size()));
        }
    }
}

// The base stores the result in `smsMessageTypeStr` before each request. A tag of neither column
// returns the text already stored, so the filter then stays as it is.
std::string HomeAndeSchoolViewController::filterOfColumn(int btnTag) const {
    if (btnTag == kFirstColumnTag) {
        return std::string(MessageKinds::kFilterTeacherInbox);
    }
    if (btnTag == kSecondColumnTag) {
        return std::string(MessageKinds::kFilterTeacherOutbox);
    }
    return smsMessageTypeStr;
}

std::string HomeAndeSchoolViewController::typeOfColumn(int btnTag) const {
    if (btnTag == kFirstColumnTag) {
        return std::string(MessageKinds::kListTeacherReceived);
    }
    if (btnTag == kSecondColumnTag) {
        return std::string(MessageKinds::kListSent);
    }
    return {};
}

// Reads the month, column and search text as they stand at the time of the call. `requestData` has
// refreshed `smsMessageTypeStr` for the column just before.
void HomeAndeSchoolViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                   FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
        currentSelectDate, page, typeOfColumn(btnTagNumber), keyValueStr, smsMessageTypeStr, std::move(success),
        std::move(failure));
}

// Runs on each decoded record before it joins the rows, so cells and the detail see the replaced
// subject.
void HomeAndeSchoolViewController::prepareRecord(HomeworkListOutboxListDTO& record) {
    if (!isPresent(record.subjectName)) {
        record.subjectName = kAnySubject;
    }
}

// Each column has its own identifier, so a cell filled for a received message is not dequeued for
// a sent one.
const char* HomeAndeSchoolViewController::cellIdentifier() const {
    return btnTagNumber == kFirstColumnTag ? kReceiveCellIdentifier : kSendCellIdentifier;
}

void HomeAndeSchoolViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                            std::shared_ptr<HomeworkListOutboxListDTO> record) {
    if (btnTagNumber == kFirstColumnTag) {
        cell.homeAndeSchoolParentItem_content(indexPath, std::move(record));
    } else {
        cell.btnTagNumber = kSecondColumnTag;
        cell.homeAndeSchoolTeacherItem_content(indexPath, std::move(record));
    }
}

// Absent fields are passed on as the empty text. The two received screens are set up through
// different entry interfaces, hence the separate branches; a message of any kind but homework goes
// to the notification detail.
void HomeAndeSchoolViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    const std::string messageId = record.dataMarkId.value_or(std::string());
    const std::string kind = record.messageType.value_or(std::string());
    if (btnTagNumber == kFirstColumnTag) {
        const std::string listType(MessageKinds::kListTeacherReceived);
        if (kind == MessageKinds::kHomework) {
            pushScreen("PHomeworkDetailViewController", [&](ui::ViewController& screen) {
                // The screen is made by its class name, so its type is only known at run time. One
                // without this interface is still pushed, but without these values.
                if (auto* entry = dynamic_cast<HomeworkScreenEntry*>(&screen)) {
                    entry->initWithBtnTag(kFirstColumnTag);
                    entry->setDataMarkId(messageId);
                    entry->setSmsMEssageType(kind);
                    entry->setType(listType);
                }
            });
        } else {
            pushScreen("PNotificationDetailViewController", [&](ui::ViewController& screen) {
                if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
                    entry->initWithBtnTag(kFirstColumnTag);
                    entry->setDataMarkId(messageId);
                    entry->setSmsMEssageType(kind);
                    entry->setType(listType);
                }
            });
        }
        return;
    }
    // A sent message opens the same screen whatever its kind, and also hands over its cancel
    // state.
    pushScreen("SendDetailViewController", [&](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
            entry->initWithMessage_Type_Cancel(messageId, kind, record.isCancle.value_or(std::string()));
        }
    });
}

}  // namespace lumesca
