/*
 * Turns the shared homework list into the list of sent remarks by setting its message filter,
 * title and target screens, which are opened by class name.
 */
#include "homeschool/CommentListViewController.h"

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(CommentListViewController)

void CommentListViewController::init() {
    HomeworkListViewController::init();
    // Set after the base init, so this filter stands whatever the base puts there.
    smsMessageTypeStr = std::string(MessageKinds::kFilterRemarks);
}

void CommentListViewController::viewDidLoad() {
    HomeworkListViewController::viewDidLoad();
    setTitle("评语");
}

void CommentListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    pushScreen("CommentDetailInfoViewController", [&record](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
            // A record without an identifier passes on the empty text.
            entry->setDataMarkId(record.dataMarkId.value_or(std::string()));
        }
    });
}

void CommentListViewController::settingBtnClicked() {
    pushScreen("SendCommentViewController", nullptr);
}

}  // namespace lumesca
