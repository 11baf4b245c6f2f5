/*
 * Reuses the homework list of PHomeworkListViewController for notices and remarks: init narrows
 * the records with a kind filter, and two overridden hooks decide how a record fills a cell and
 * what a tap opens. The detail screen is reached by class name and receives its values through
 * HomeSchoolScreenEntry.
 */
#include "homeschool/PNotificationListViewController.h"

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(PNotificationListViewController)

void PNotificationListViewController::init() {
    // The base init runs first, so the filter assigned after it is the one that stays.
    PHomeworkListViewController::init();
    smsMessageTypeStr = std::string(MessageKinds::kFilterParentNotices);
}

void PNotificationListViewController::viewDidLoad() {
    PHomeworkListViewController::viewDidLoad();
    setTitle("通知评语");
}

void PNotificationListViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                               std::shared_ptr<HomeworkListOutboxListDTO> record) {
    cell.notificationItem_content(indexPath, std::move(record));
}

void PNotificationListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    pushScreen("PNotificationDetailViewController", [&record](ui::ViewController& screen) {
        // The lambda holds the record by reference, so it must run before openRecord returns. An
        // absent id or kind is passed on as an empty string.
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
            entry->initWithBtnTag(kDetailBtnTag);
            entry->setDataMarkId(record.dataMarkId.value_or(std::string()));
            entry->setSmsMEssageType(record.messageType.value_or(std::string()));
        }
    });
}

}  // namespace lumesca
