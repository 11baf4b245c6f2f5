// The home-school changes sent behind a waiting view: the composers' sends (from the confirmation on, the
// composer's waiting view covers it, navigation bar included, through the photo's upload and the message
// itself, until the answer), a sent message's deletion from its list, and a parent's vote on a notice.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "attendance/ParentVoteTableViewCell.h"
#include "attendance/ParentVoteViewController.h"
#include "foundation/LoginKeys.h"
#include "homeschool/HomeSchoolMessageListViewController.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/PNotificationDetailViewController.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher opens the composer, writes to class 100 (with a photo from her album where asked), presses
// 发送 and confirms.
WaitingPage composerSend(ChangeAnswerFixture& stage, const char* composerClass, bool withPhoto) {
    // Logging in comes first so that the composer is created and pushed with the teacher already
    // logged in.
    ChangeAnswerFixture::logInAs("1");
    const auto composer = ui::ClassRegistry::shared().create<HomeworkViewController>(composerClass);
    // ADD_FAILURE records the failure and an empty page is returned, because the ASSERT macros
    // leave with a plain return and so cannot be used in a function that returns a value.
    if (!composer) {
        ADD_FAILURE() << composerClass << " is not registered";
        return {};
    }
    stage.push(composer);
    composer->homeworkTableView->layoutIfNeeded();  // the form's rows, the body among them
    // The body field comes with a row of the form, so this check has to follow the layout above;
    // before it there may be no field to write in.
    if (!composer->homeworkContent) {
        ADD_FAILURE() << "no body to write in\n" << stage.driver->dump();
        return {};
    }
    // The recipients are set straight on the composer instead of being picked on another screen,
    // so the composer stays on top from here to the send.
    composer->classRoomIdsStr = "100";
    composer->recipientPerson = "一班";
    composer->subjectId = "1";
    // The text goes in as an edit, with focus taken, the paste made and focus given up, so editing
    // has ended before 发送 is pressed.
    composer->homeworkContent->becomeFirstResponder();
    composer->homeworkContent->paste("新消息");
    composer->homeworkContent->resignFirstResponder();
    if (withPhoto) {
        // The photo is a 20 by 20 bitmap put directly in the image view's array, so no album
        // opens. Only the NoticePhotoUpload row asks for it; with it the composer has an
        // attachment to upload before the message itself.
        img::Bitmap bitmap(20, 20);
        composer->imageContView->imageArr() = {
            ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)))};
    }
    // The button is looked up before the alert appears and is kept, because the returned page
    // names it again among its controls.
    const auto send = stage.driver->findByText("发送");
    EXPECT_TRUE(stage.driver->tap(send)) << stage.driver->dump();
    // The null check comes first in the expectation below, so a missing alert fails with a dump of
    // the screen instead of being dereferenced. The message goes out only on this confirmation,
    // not on the press of 发送.
    const auto alert = stage.driver->find<CommonAlertView>();
    EXPECT_TRUE(alert && stage.driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)))
        << stage.driver->dump();
    // Its way back asks before it drops the unsent message.
    return {composer, {labelledView(composer->view(), "返回"), send}, "确定"};
}

// The teacher's notice list shows her notice "m1"; she deletes it with a swipe.
WaitingPage sentNoticeDeletion(ChangeAnswerFixture& stage) {
    ChangeAnswerFixture::logInAs("1");
    // The answer does not depend on the deletion: every read of the list gets the same single
    // notice, "m1".
    stage.answer("getMessageList", [](const ServerCall&) {
        return json{{"result", "1"},
                    {"data", json::array({{{"id", "m1"},
                                           {"messageType", "2"},
                                           {"messageContent", "通知"},
                                           {"recvTime", "2016-05-03 08:30:00"},
                                           {"sendUserId", ChangeAnswerFixture::kUserId},
                                           {"sendUserName", "李老师"},
                                           {"recvUserName", "一班"},
                                           {"subjectName", "语文"},
                                           {"isCancle", "0"}}})}};
    });
    // The registry creates the controller by name under a general type. The cast gives null both
    // when nothing was created and when the class is of another kind, and the check below covers
    // the two alike.
    const auto list = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
        ui::ClassRegistry::shared().createController("NotificationListViewController"));
    if (!list) {
        ADD_FAILURE() << "no notice list";
        return {};
    }
    stage.push(list);
    // The row action below addresses row 0 of section 0, so the notice has to be listed before the
    // swipe.
    EXPECT_TRUE(stage.waitUntil([&] { return list->homeworkListArr().size() == 1; }));
    // With every earlier reply in, the deletion is the request still out when the page is handed
    // back.
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->advance(1.0);
    EXPECT_TRUE(list->tableView()->pressRowAction({0, 0}, "删除"));
    // No button text follows the controls here, unlike the composer's page, which names the one
    // that confirms leaving.
    return {list, {labelledView(list->view(), "返回")}};
}

// A parent reads a notice with an open vote, opens the vote, picks an option and submits.
WaitingPage parentVote(ChangeAnswerFixture& stage) {
    ChangeAnswerFixture::logInAs("3");
    // The current child is stored before the notice opens and is the same "c1" that the entry is
    // given below.
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
    // The notice carries voteStatus "0", an open vote, with two options. Option A, 去, comes first
    // and is the one picked below through row 0.
    stage.answer("getMessageDetail", [](const ServerCall&) {
        return json{{"result", "1"},
                    {"data",
                     {{"sendName", "张三"},
                      {"sendTime", "2016-05-03 08:30:00"},
                      {"msgContent", "春游"},
                      {"msgAttachment", json::array()},
                      {"voteStatus", "0"},
                      {"voteJson", json::array({{{"voteOption", "A"}, {"voteContent", "去"}},
                                                {{"voteOption", "B"}, {"voteContent", "不去"}}})}}}};
    });
    const auto notice = ui::make<PNotificationDetailViewController>();
    // The entry values go in before the push, so the page already knows which notice and child it
    // is for when it is shown.
    HomeSchoolScreenEntry& entry = *notice;
    entry.initWithBtnTag(2001);
    entry.setDataMarkId("m-42");
    entry.setSmsMEssageType("2");
    entry.setChildrenId("c1");
    stage.push(notice);
    // The link to the vote is tapped only once the detail has been read into the page.
    EXPECT_TRUE(stage.waitUntil([&] { return notice->messageDetailHomeAndSchoolDto != nullptr; }));
    EXPECT_TRUE(stage.waitForEveryReply());
    EXPECT_TRUE(stage.driver->tapText("参与投票")) << stage.driver->dump();
    stage.driver->advance(1.0);  // the push's animation
    const auto vote =
        std::dynamic_pointer_cast<ParentVoteViewController>(stage.navigation->topViewController());
    if (!vote) {
        ADD_FAILURE() << "no vote page opened";
        return {};
    }
    // The cast is null when the row has no cell or one of another kind; the expectation below
    // tests it before reaching for the button.
    const auto option =
        std::dynamic_pointer_cast<ParentVoteTableViewCell>(vote->tableView()->cellForRow({0, 0}));
    EXPECT_TRUE(option && stage.driver->tap(option->joinBtn));
    EXPECT_TRUE(stage.driver->tap(vote->submitBrn()));
    return {vote, {labelledView(vote->view(), "返回"), vote->submitBrn()}};
}

}  // namespace

// Each row gives a name, the command whose answer is waited for, and the function that brings the
// page to that wait. The composer rows need lambdas because composerSend takes two more arguments,
// while the other functions already fit. NoticePhotoUpload names the attachment's command, so its
// wait is on the upload and not on the message that follows it.
std::vector<WaitRow> messageWaitRows() {
    return {
        {"HomeworkSend", "sendMessage",
         [](ChangeAnswerFixture& stage) { return composerSend(stage, "HomeworkViewController", false); }},
        {"NoticePhotoUpload", "sendMessageAttachment",
         [](ChangeAnswerFixture& stage) {
             return composerSend(stage, "SendNotificationViewController", true);
         }},
        {"SentNoticeDeletion", "deleteMessage", sentNoticeDeletion},
        {"ParentVote", "sendVote", parentVote},
        {"OfficeSend", "sendOfficeMessage",
         [](ChangeAnswerFixture& stage) {
             return composerSend(stage, "SendOfficeMessageViewController", false);
         }},
    };
}

}  // namespace lumesca::test
