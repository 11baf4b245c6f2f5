// The home-school composers' sends: from the confirmation on, the composer's waiting view covers it,
// navigation bar included, through the photo's upload and the message itself, until the answer.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

// The teacher opens the composer, writes to class 100 (with a photo from her album where asked), presses
// 发送 and confirms.
WaitingPage composerSend(ChangeAnswerFixture& stage, const char* composerClass, bool withPhoto) {
    ChangeAnswerFixture::logInAs("1");
    const auto composer = ui::ClassRegistry::shared().create<HomeworkViewController>(composerClass);
    if (!composer) {
        ADD_FAILURE() << composerClass << " is not registered";
        return {};
    }
    stage.push(composer);
    composer->homeworkTableView->layoutIfNeeded();  // the form's rows, the body among them
    if (!composer->homeworkContent) {
        ADD_FAILURE() << "no body to write in\n" << stage.driver->dump();
        return {};
    }
    composer->classRoomIdsStr = "100";
    composer->recipientPerson = "一班";
    composer->subjectId = "1";
    composer->homeworkContent->becomeFirstResponder();
    composer->homeworkContent->paste("新消息");
    composer->homeworkContent->resignFirstResponder();
    if (withPhoto) {
        img::Bitmap bitmap(20, 20);
        composer->imageContView->imageArr() = {
            ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)))};
    }
    const auto send = stage.driver->findByText("发送");
    EXPECT_TRUE(stage.driver->tap(send)) << stage.driver->dump();
    const auto alert = stage.driver->find<CommonAlertView>();
    EXPECT_TRUE(alert && stage.driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)))
        << stage.driver->dump();
    // Its way back asks before it drops the unsent message.
    return {composer, {labelledView(composer->view(), "返回"), send}, "确定"};
}

}  // namespace

std::vector<WaitRow> messageWaitRows() {
    return {
        {"HomeworkSend", "sendMessage",
         [](ChangeAnswerFixture& stage) { return composerSend(stage, "HomeworkViewController", false); }},
        {"NoticePhotoUpload", "sendMessageAttachment",
         [](ChangeAnswerFixture& stage) {
             return composerSend(stage, "SendNotificationViewController", true);
         }},
        {"OfficeSend", "sendOfficeMessage",
         [](ChangeAnswerFixture& stage) {
             return composerSend(stage, "SendOfficeMessageViewController", false);
         }},
    };
}

}  // namespace lumesca::test
