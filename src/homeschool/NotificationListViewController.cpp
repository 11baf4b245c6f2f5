/*
 * Turns the homework list into the list of sent notices by replacing the message filter, the title
 * and the two screens it leads to. Both screens are opened by class name through pushScreen().
 */
#include "homeschool/NotificationListViewController.h"

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NotificationListViewController)

void NotificationListViewController::init() {
    HomeworkListViewController::init();
    // Set after the base's init(), so a filter assigned there cannot override this one.
    smsMessageTypeStr = std::string(MessageKinds::kFilterNotices);
}

void NotificationListViewController::viewDidLoad() {
    HomeworkListViewController::viewDidLoad();
    setTitle("通知");
}

void NotificationListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    // The lambda holds the record by reference, so pushScreen() has to run it before this method
    // returns.
    pushScreen("NotificationDetailViewController", [&record](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
            entry->setSmsMEssageType(record.messageType.value_or(std::string()));
            entry->setDataMarkId(record.dataMarkId.value_or(std::string()));
        }
    });
}

void NotificationListViewController::settingBtnClicked() {
    pushScreen("SendNotificationViewController", nullptr);
}

}  // namespace lumesca
