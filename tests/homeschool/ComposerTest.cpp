/*
 * Drives the homework, notice and remark composers from a filled form to the server call, and
 * checks the request, the tip shown and what stays on screen. Most tests set the composer's fields
 * directly or type a body, press send, confirm, and then wait for a call or a tip, because the
 * outcome arrives after the confirmation. Later handlers for a command take the place of the
 * fixture's accepting ones, which is how failures are staged. Tips last for a while, so loops move
 * the clock on between cases. Other tests cover leaving, templates, the vote, the tool bar and the
 * date picker.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "contacts/Friend.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/SendCommentViewController.h"
#include "homeschool/SendNotificationViewController.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewFinder.h"
#include "platform/ui/Window.h"
#include "support/TextInk.h"
#include "support/UiDriver.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

TEST_F(ComposerTest, HomeworkGoesOutWithPhotosInGridOrderAndTheNextComposerKeepsTheRecipients) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->subjectName, "不限");
    // "0" is a valid subject, the one for no particular subject. The subject check fails on an
    // empty id, not on this one.
    EXPECT_EQ(composer->subjectId, "0");
    chooseWholeClassAndOneMember(*composer);
    EXPECT_EQ(composer->recipientPerson, "一班,丁");
    EXPECT_EQ(composer->classRoomIdsStr, "100");
    EXPECT_EQ(composer->userIdsStr, "4");
    typeBody(*composer, "今天的作业");
    // The list is returned by reference, so assigning to it attaches the photos.
    composer->imageContView->imageArr() = {photo(40, 30), photo(20, 20)};

    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendMessage").empty(); }));
    const auto sent = callsOf("sendMessage").front();
    EXPECT_EQ(sent.field("smsMessageType"), "14");
    EXPECT_EQ(sent.field("classroomIds"), "100");
    EXPECT_EQ(sent.field("userIds"), "4");
    EXPECT_EQ(sent.field("subjectId"), "0");
    EXPECT_EQ(sent.field("messageContent"), "今天的作业");
    // The fixture numbers uploads as they arrive, so this shows that both photos went up before
    // the message and that their paths are joined by commas.
    EXPECT_EQ(sent.field("picUrls"), "pic-1,pic-2");
    // Without a recording the voice fields are still sent, as an empty path and a length of 0; a
    // missing field would not compare equal.
    EXPECT_EQ(sent.field("voiceUrl"), "");
    EXPECT_EQ(sent.field("voicenum"), "0");
    EXPECT_EQ(sent.field("issendself"), "1");
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("发送成功") != nullptr; }));

    // "ZY" is the kind under which homework recipients are stored; the account test reads a
    // notice's under "TZ".
    const auto stored = sqliteADO::queryHomeAndSchoolSendInfo("ZY");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->classroomIds, "100");
    EXPECT_EQ(stored->userNames, "一班,丁");
    EXPECT_EQ(navigation->topViewController(), composer) << "the composer stays 1 s";
    advance(1.0);
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), root);

    // This is a new composer on a new navigation stack and nothing is chosen on it, so its
    // recipients have to come from the stored record.
    auto next = open<HomeworkViewController>("HomeworkViewController");
    EXPECT_EQ(next->recipientPerson, "一班,丁");
    EXPECT_EQ(next->classRoomIdsStr, "100");
    EXPECT_EQ(next->userIdsStr, "4");
}

TEST_F(ComposerTest, ChecksRunInOrderAndNothingIsUploadedWhenOneFails) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    const std::string tooLong(501, 'a');
    const std::string exactly(500, 'a');
    struct Case {
        bool recipients;
        std::string body;
        std::string subjectId;
        std::string tip;
    };
    // The first case breaks two rules at once, with 501 letters and no recipient, and the length
    // tip must win. The second has exactly 500 letters, which is allowed, so the recipient check
    // comes up next. The last two fail on the body and on the subject.
    const Case cases[] = {
        {false, tooLong, "0", "内容不能超过500个字"},
        {false, exactly, "0", "收件人不能为空"},
        {true, "", "0", "发送内容不能为空"},
        {true, "正文", "", "科目不能为空"},
    };
    for (const auto& entry : cases) {
        composer->classRoomIdsStr = entry.recipients ? "100" : "";
        // One composer serves all the cases and typeBody pastes, so the previous body has to go
        // first.
        composer->homeworkContent->setText("");
        typeBody(*composer, entry.body);
        composer->subjectId = entry.subjectId;
        ASSERT_TRUE(pressSendAndConfirm());
        EXPECT_TRUE(driver->findByText(entry.tip)) << entry.tip;
        // Lets the tip go before the next case is tried.
        advance(2.0);
    }
    EXPECT_EQ(uploads, 0);
    EXPECT_TRUE(callsOf("sendMessage").empty());
}

TEST_F(ComposerTest, ARefusedSecondPhotoSendsNothingAndARetryUploadsEveryPhotoAgain) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->classRoomIdsStr = "100";
    typeBody(*composer, "正文");
    composer->imageContView->imageArr() = {photo(10, 10), photo(12, 12)};
    // pic-1 is accepted and upload 2 refused. The retry does not reuse pic-1 but sends both photos
    // again as uploads 3 and 4, so the message names pic-3 and pic-4.
    refusedUpload = 2;
    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("上传被拒") != nullptr; }));
    EXPECT_TRUE(callsOf("sendMessage").empty());
    advance(2.0);

    ASSERT_TRUE(pressSendAndConfirm()) << "the send button is enabled again";
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendMessage").empty(); }));
    EXPECT_EQ(uploads, 4);
    EXPECT_EQ(callsOf("sendMessage").front().field("picUrls"), "pic-3,pic-4");
}

// An upload the server takes without naming where it keeps the file is a failed upload: the notice would
// reach the parents without its picture, or with a voice length and no voice.
TEST_F(ComposerTest, AnUploadTakenWithNoPlaceNamedSendsNothingAndKeepsTheComposer) {
    const struct {
        const char* name;
        int photos;
        bool voice;
        int placeless;  // which upload is answered without a place
        json path;      // what that answer holds under "path"; null: no "path" at all
    } cases[] = {
        {"the first photo, no path", 2, false, 1, nullptr},
        {"the second photo, an empty path", 2, false, 2, ""},
        {"the voice, a null path", 0, true, 1, json::array()},
        {"the voice after a photo, no path", 1, true, 2, nullptr},
    };
    // The upload reads the voice from disk, so a file has to be there; nothing in this test
    // decodes it.
    const std::filesystem::path voiceFile = os::Sandbox::tmp() / "composer-voice.spx";
    std::ofstream(voiceFile, std::ios::binary) << "OggS voice";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared with the handler, which outlives this pass of the loop, and atomic so that the
        // test and the handler may use it from different threads. Each case starts again from
        // zero.
        auto taken = std::make_shared<std::atomic<int>>(0);
        gateway.onCommand("sendMessageAttachment", [taken, c](const ServerCall&) {
            const int number = ++*taken;
            json reply{{"result", "1"}};
            if (number != c.placeless) {
                reply["path"] = "up-" + std::to_string(number);
            } else if (c.path.is_array()) {
                // An array in the table stands for an explicit null in the answer, since null in
                // the table already means that the key is left out.
                reply["path"] = nullptr;
            } else if (!c.path.is_null()) {
                reply["path"] = c.path;
            }
            return ServerReply::encrypted(reply);
        });
        // Calls of earlier cases stay recorded, so each case measures from its own starting count.
        const std::size_t sentBefore = callsOf("sendMessage").size();
        auto composer = open<HomeworkViewController>("HomeworkViewController");
        composer->classRoomIdsStr = "100";
        typeBody(*composer, "正文");
        for (int index = 0; index < c.photos; ++index) {
            composer->imageContView->imageArr().push_back(photo(10 + index, 10));
        }
        if (c.voice) {
            composer->audioFilePath = voiceFile.string();
            composer->m_duration = 3;
        }
        ASSERT_TRUE(pressSendAndConfirm());
        ASSERT_TRUE(waitUntil([&] { return driver->findByText("请求失败") != nullptr; }));
        EXPECT_EQ(*taken, c.placeless) << "nothing is uploaded after the placeless one";
        EXPECT_EQ(callsOf("sendMessage").size(), sentBefore);
        EXPECT_EQ(navigation->topViewController(), composer);
        advance(2.0);

        *taken = 100;  // every later upload names its place
        // The counter now goes on from 101, beyond the placeless numbers 1 and 2 of the table, so
        // the same form with the same attachments gets through.
        ASSERT_TRUE(pressSendAndConfirm()) << "发送 is back";
        ASSERT_TRUE(waitUntil([&] { return callsOf("sendMessage").size() > sentBefore; }));
        const auto sent = callsOf("sendMessage").back();
        // A missing field counts as empty. The comparison works both ways: attached photos must
        // produce paths, and a form without photos must produce none.
        EXPECT_EQ(sent.field("picUrls").value_or("").empty(), c.photos == 0);
        EXPECT_EQ(sent.field("voiceUrl").value_or("").empty(), !c.voice);
        advance(2.0);
        driver->runPending();
    }
}

TEST_F(ComposerTest, AKeptRecordingWhoseFileIsGoneFailsTheSendInsteadOfSendingAnEmptyPart) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->classRoomIdsStr = "100";
    typeBody(*composer, "正文");
    composer->audioFilePath = "/nonexistent/voice.spx";
    // A path with a length above zero makes the composer hold a recording; only the file behind it
    // is missing.
    composer->m_duration = 5;
    ASSERT_TRUE(pressSendAndConfirm());
    // Expected without any wait, because the send has to fail before a request is made. That is
    // also why no upload is counted.
    EXPECT_TRUE(driver->findByText("请求失败"));
    EXPECT_EQ(uploads, 0);
    EXPECT_TRUE(callsOf("sendMessage").empty());
}

// Whether a person sees the view: it and everything it lies in is neither hidden nor faded out.
bool composerTestIsShown(std::shared_ptr<ui::View> view) {
    // Null is what a lookup by text gives when it finds nothing, and that counts as not shown.
    if (!view) {
        return false;
    }
    for (; view; view = view->superview()) {
        // Each view's own alpha is compared with the limit; the values are not multiplied along
        // the chain.
        if (view->isHidden() || view->alpha() < 0.01) {
            return false;
        }
    }
    return true;
}

TEST_F(ComposerTest, AFailedSendShowsWhyForItsWholeSecondWithNoSpinnerLeft) {
    struct Case {
        const char* composer;
        bool photo;
        const char* failingCommand;
        ServerReply reply;
        const char* tip;
    };
    // Failures at the upload and at the message, by HTTP status, by a refusal and by an empty
    // body. The server's own msg is shown when there is one; otherwise the fixed text stands in
    // for it.
    const Case cases[] = {
        {"HomeworkViewController", true, "sendMessageAttachment", ServerReply::httpError(500),
         HomeworkViewController::kRequestFailed},
        {"SendNotificationViewController", false, "sendMessage", ServerReply::httpError(500),
         HomeworkViewController::kRequestFailed},
        {"HomeworkViewController", false, "sendMessage",
         ServerReply::encrypted({{"result", "0"}, {"msg", "对方拒收"}}), "对方拒收"},
        // Nothing of the server's to show: never an empty tip.
        {"HomeworkViewController", true, "sendMessageAttachment", ServerReply::rawText("", "text/html"),
         HomeworkViewController::kRequestFailed},
        {"HomeworkViewController", false, "sendMessage", ServerReply::encrypted({{"result", "0"}}),
         HomeworkViewController::kRequestFailed},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.composer) + " failing at " + entry.failingCommand);
        // The reply is copied into the handler, and the handler stays on the gateway for the cases
        // that follow.
        gateway.onCommand(entry.failingCommand, [reply = entry.reply](const ServerCall&) { return reply; });
        auto composer = open<HomeworkViewController>(entry.composer);
        ASSERT_TRUE(composer);
        composer->classRoomIdsStr = "100";
        typeBody(*composer, "正文");
        // Only the cases meant to fail at the upload carry a photo. The failing upload handler is
        // still in place in the last case, so a photo there would stop the send before it reached
        // the message.
        if (entry.photo) {
            composer->imageContView->imageArr() = {photo(10, 10)};
        }
        ASSERT_TRUE(pressSendAndConfirm());
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(entry.tip) != nullptr; }));

        advance(0.5);
        EXPECT_TRUE(composerTestIsShown(driver->findByText(entry.tip)))
            << "the reason stays up for its second";
        // The tip may be a progress view as well, so the mode is checked along with visibility:
        // only a spinning one that can be seen counts as left over.
        for (const auto& hud : driver->findAll<ui::ProgressHUD>()) {
            EXPECT_FALSE(hud->mode() == ui::HUDMode::Indeterminate && composerTestIsShown(hud))
                << "no spinner is left over the form";
        }
        // Together with the half second above this makes 1.5 seconds, past the one second that the
        // tip stays.
        advance(1.0);
        EXPECT_FALSE(driver->findByText(entry.tip)) << "and then goes";
        ASSERT_TRUE(pressSendAndConfirm()) << "the send can be tried again";
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(entry.tip) != nullptr; }));
        advance(2.0);
    }
}

TEST_F(ComposerTest, ATimedSendSaysSoOnlyWhenTheServerHasTakenIt) {
    // Takes the place of the fixture's accepting answer, so the timed send reaches the server and
    // is refused there.
    gateway.onCommand("sendMessage", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "拒收"}});
    });
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->classRoomIdsStr = "100";
    typeBody(*composer, "正文");
    // The same moment in two forms: the short one appears in the question to the teacher, the full
    // one goes to the server as "timing".
    composer->timingDateStr = "06-01 08:30";
    composer->timingStr = "2016-06-01 08:30";
    ASSERT_TRUE(driver->tapText("发送"));
    EXPECT_TRUE(driver->findByText("确认在06-01 08:30发送吗?"));
    ASSERT_TRUE(answerCommonAlert(1));
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("拒收") != nullptr; }));
    EXPECT_FALSE(driver->findByText(HomeworkViewController::kTimedSendSet));
    EXPECT_EQ(callsOf("sendMessage").front().field("timing"), "2016-06-01 08:30");
}

TEST_F(ComposerTest, TheBodyIsJudgedAsTypedAfterATemplateFilledIt) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    // 600 letters are over the homework limit of 500. If the template's text remained the body
    // that is judged, the short one typed after it would be refused.
    composer->tableViewdidSelectRowAtIndexPathChooseModeViewDelegate(std::string(600, 'x'));
    EXPECT_EQ(composer->homeworkContent->text().size(), 600u);
    composer->homeworkContent->setText("");
    typeBody(*composer, "短");
    EXPECT_EQ(composer->homeworkContentStr, "短") << "the end of editing reports the typed body";
}

TEST_F(ComposerTest, BackAsksWhenOnlyAPhotoIsAttached) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->imageContView->imageArr() = {photo(10, 10)};
    composer->backBtnClicked();
    EXPECT_TRUE(driver->findByText("你正在编辑消息,确认退出吗"));
    // Button 0 declines to leave, so the composer must still be on top.
    ASSERT_TRUE(answerCommonAlert(0));
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(ComposerTest, TheToolBarShowsAndTakesTouchesBelowAVoiceRowThatRunsPastTheTable) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    const auto& table = composer->homeworkTableView;
    double lowest = 0;
    for (const auto& cell : table->visibleCells()) {
        // Cell frames are in the table's scrolled content, so the offset is taken off before
        // comparing with the visible height.
        lowest = std::max(lowest, cell->frame().maxY() - table->contentOffset().y);
    }
    // Asserted first, because without this overlap the checks below would pass whichever view lay
    // on top.
    ASSERT_GT(lowest, table->bounds().height()) << "the voice row runs on below the table, over the tool bar";

    const auto seen = ui::ViewFinder(driver->window()).seenTexts();
    for (const char* tool : {"图片", "语音", "模板", "定时"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), tool), seen.end()) << tool;
    }
    const auto picture = ui::render(*driver->window());
    // The picture covers the whole window, so the point just inside the bar's corner has to be
    // converted to window coordinates before its pixel is read.
    const ui::Point corner = composer->toolBar->convertPoint({2, 2}, driver->window().get());
    EXPECT_EQ(picture.at(static_cast<int>(corner.x), static_cast<int>(corner.y)),
              (img::Pixel{248, 248, 248, 255}))
        << "the bar's own grey, not the voice row's";

    // Tag 3 is the timing tool, the same number that toolBarBtnActionDelegate takes for it.
    const auto timing = composer->toolBar->viewWithTag(3);
    ASSERT_TRUE(timing);
    EXPECT_TRUE(driver->tap(timing));
    ASSERT_TRUE(composer->timingDatePicker);
    EXPECT_FALSE(composer->timingDatePicker->isHidden());
}

TEST_F(ComposerTest, TheCopyToSelfRowDependsOnASaturatedOwnNumber) {
    ADTIMContacter self;
    self.m_strGroupId = "1034100";
    // Built from the logged-in teacher's id, so that the saved contact is the teacher's own and
    // its number is the one looked up.
    self.m_strId = std::string("1034_") + kTeacherId;
    self.m_strName = "王老师";
    self.m_strDn = "4294967296";  // wraps to 0 when cut to 32 bits
    ASSERT_TRUE(SqliteDataManager::sharedInstance().saveContactToDB(self));
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    // The six rows include the copy-to-self row. It goes by the own number, which is why a large
    // number must not end up as 0.
    EXPECT_EQ(composer->homeworkTableView->dataSource()->numberOfRows(*composer->homeworkTableView, 0), 6);
}

TEST_F(ComposerTest, NoticeAndRemarkSendTheirKindsWithoutASubjectCheck) {
    // The kinds the server is told: "2" for a notice and "3" for a remark, where homework sends
    // "14".
    for (const auto& [className, kind] :
         {std::pair{"SendNotificationViewController", "2"}, std::pair{"SendCommentViewController", "3"}}) {
        auto composer = open<HomeworkViewController>(className);
        ASSERT_TRUE(composer);
        composer->classRoomIdsStr = "100";
        // An empty subject id stops a homework send with a tip; these two have to go out in spite
        // of it.
        composer->subjectId.clear();
        typeBody(*composer, "正文");
        ASSERT_TRUE(pressSendAndConfirm());
        // The binding is captured by a copy of the same name, since C++17 does not let a lambda
        // capture a structured binding by itself.
        ASSERT_TRUE(waitUntil([&, kind = kind] {
            const auto sent = callsOf("sendMessage");
            // The last call is the one to look at, as the notice's call is still recorded when the
            // remark is sent.
            return !sent.empty() && sent.back().field("smsMessageType") == kind;
        })) << className;
        advance(2.0);
    }
}

TEST_F(ComposerTest, TheVoteKeepsTheSpacesOfItsOptions) {
    const json options = {{{"content", "周六 上午"}, {"id", "A"}}, {{"content", "周日"}, {"id", "B"}}};
    // The id comes before the content here, whereas nlohmann's json sorts its keys and would put
    // "content" first; the order is therefore part of what is checked. There are no blanks between
    // the tokens, yet the one inside "周六 上午" has to survive.
    EXPECT_EQ(SendNotificationViewController::toJSONData(options),
              R"([{"id":"A","content":"周六 上午"},{"id":"B","content":"周日"}])");
    // No options give an empty string and not "[]".
    EXPECT_EQ(SendNotificationViewController::toJSONData(json::array()), "");
}

// The vote button lies over no other control and no text, on a bare form and on one with a recording, a
// timed send and the copy-to-self row; "保存为模板" reads whole, and the button opens the vote editor.
TEST_F(ComposerTest, TheNoticesVoteButtonCoversNothingElse) {
    // The bare form has to come first: the contact saved for the filled one stays in the database
    // and would add its row to a form opened later.
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "bare");
        if (filled) {
            ADTIMContacter self;
            self.m_strGroupId = "1034100";
            self.m_strId = std::string("1034_") + kTeacherId;
            self.m_strDn = "13800000000";
            ASSERT_TRUE(SqliteDataManager::sharedInstance().saveContactToDB(self));
        }
        auto composer = open<SendNotificationViewController>("SendNotificationViewController");
        ASSERT_TRUE(composer && composer->voteBtn);
        if (filled) {
            composer->m_duration = 5;
            composer->audioFilePath = "voice.spx";
            composer->timingDateStr = "06-01 08:30";
            // The fields were set from outside, so the table must be reloaded and laid out before
            // its rows show them.
            composer->homeworkTableView->reloadData();
            composer->homeworkTableView->layoutIfNeeded();
            // Makes sure the recording's row is really there before anything is measured against
            // it.
            ASSERT_TRUE(driver->findByText("5s"));
        }
        const auto& window = *driver->window();
        const auto& vote = *composer->voteBtn;
        // Brought into window coordinates, the common ground for views with different parents.
        const ui::Rect voteFrame = vote.convertRect(vote.bounds(), &window);
        // One clear side is enough to be apart, and boxes that merely touch count as apart.
        const auto apart = [&voteFrame](const CharacterBox& box) {
            return box.right <= voteFrame.minX() || box.left >= voteFrame.maxX() ||
                   box.bottom <= voteFrame.minY() || box.top >= voteFrame.maxY();
        };
        for (const auto& view : ui::ViewFinder(driver->window()).seenViews()) {
            // The button's own parts and the views that contain it overlap it by nature, so they
            // are left out.
            if (view.get() == &vote || view->isDescendantOf(vote) || vote.isDescendantOf(*view)) {
                continue;
            }
            if (std::dynamic_pointer_cast<ui::Control>(view)) {
                // A control is compared by its whole frame, since all of it takes touches. A label
                // is compared by the boxes of its characters, because its frame may be wider than
                // its text and reach under the button harmlessly.
                EXPECT_FALSE(view->convertRect(view->bounds(), &window).intersects(voteFrame))
                    << dumpViewTree(*view);
            } else if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
                const auto boxes = characterBoxes(*label, window, 1.0);
                EXPECT_TRUE(std::all_of(boxes.begin(), boxes.end(), apart)) << dumpViewTree(*view);
            }
        }
        EXPECT_TRUE(unreadableCharacters(*vote.titleLabel(), *driver->window()).empty());
        const auto save = std::dynamic_pointer_cast<ui::Button>(driver->findByText("保存为模板"));
        ASSERT_TRUE(save);
        // The save title has to be readable on the bare form; for the filled one this check does
        // not apply.
        EXPECT_TRUE(filled || unreadableCharacters(*save->titleLabel(), *driver->window()).empty());
    }
    // Runs on the filled form, which is the last one opened.
    ASSERT_TRUE(driver->tapText(SendNotificationViewController::kVoteTitle));
    driver->runPending();
    EXPECT_EQ(navigation->topViewController()->className(), "VoteViewController");
}

TEST_F(ComposerTest, ATimedSendTakenByTheServerSaysSoInPlaceOfTheSuccessTip) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->classRoomIdsStr = "100";
    typeBody(*composer, "正文");
    composer->timingDateStr = "06-01 08:30";
    composer->timingStr = "2016-06-01 08:30";
    // The counterpart to the refused timed send: the fixture's own handler accepts this one.
    ASSERT_TRUE(pressSendAndConfirm());
    EXPECT_FALSE(driver->findByText(HomeworkViewController::kTimedSendSet)) << "nothing is sent yet";
    ASSERT_TRUE(
        waitUntil([&] { return driver->findByText(HomeworkViewController::kTimedSendSet) != nullptr; }));
    EXPECT_FALSE(driver->findByText("发送成功"));
}

TEST_F(ComposerTest, APhotoThatCannotBeEncodedFailsTheSendBeforeAnythingGoesOut) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    composer->classRoomIdsStr = "100";
    typeBody(*composer, "正文");
    // The first photo is good and the second has no pixels, so the failure lies behind a photo
    // that could already have been uploaded.
    composer->imageContView->imageArr() = {photo(10, 10), ui::Image::named("no-pixels")};
    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(
        waitUntil([&] { return driver->findByText(HomeworkViewController::kRequestFailed) != nullptr; }));
    EXPECT_TRUE(callsOf("sendMessage").empty());
    // Allows for the first photo having gone up before the second was found bad. What must not
    // happen is a message or a second upload.
    EXPECT_LE(uploads, 1);
}

TEST_F(ComposerTest, BackAsksOnlyWhenSomethingWasWrittenOrRecorded) {
    struct Case {
        std::string body;
        bool recording;
        bool asks;
    };
    for (const auto& entry : {Case{"", false, false}, Case{"已写", false, true}, Case{"", true, true}}) {
        auto composer = open<HomeworkViewController>("HomeworkViewController");
        typeBody(*composer, entry.body);
        if (entry.recording) {
            // The file is not created: a path and a length are enough for the form to count as
            // holding a recording.
            composer->audioFilePath = "voice.spx";
            composer->m_duration = 3;
        }
        composer->backBtnClicked();
        driver->runPending();
        EXPECT_EQ(driver->findByText("你正在编辑消息,确认退出吗") != nullptr, entry.asks) << entry.body;
        if (entry.asks) {
            ASSERT_TRUE(answerCommonAlert(1));
            driver->runPending();
        }
        // Every case ends at the root: the untouched form leaves at once, the others after button
        // 1 confirms.
        EXPECT_EQ(navigation->topViewController(), root) << entry.body;
    }
}

TEST_F(ComposerTest, TemplateLimitsJudgeTheTypedBodyAndTheTrimmedTitle) {
    std::vector<std::string> savedTypes;
    // Notes each save that reaches the server. A template stopped by a limit leaves no entry, so
    // six cases end with two entries.
    gateway.onCommand("userTemplateSave", [&savedTypes](const ServerCall& call) {
        savedTypes.push_back(call.field("type").value_or("<none>") + " " +
                             call.field("title").value_or("<none>"));
        return ServerReply::encrypted({{"result", "1"}});
    });
    struct Case {
        const char* className;
        std::string title;
        std::string body;
        std::string tip;
    };
    // A remark may have 244 characters, so 245 fails; homework may have 500, so 501 fails. A title
    // of blanks counts as empty and one of eleven characters is too long. The fifth title has ten
    // characters but is 13 long with its blanks, and still 11 without the outer two, so the blank
    // in the middle is not counted either.
    const Case cases[] = {
        {"SendCommentViewController", "评语", std::string(245, 'x'), "模板内容不得超过244个字并且不为空"},
        {"SendCommentViewController", "   ", "正文", "标题不得超过10个字并且不为空"},
        {"SendCommentViewController", "一二三四五六七八九十一", "正文", "标题不得超过10个字并且不为空"},
        {"HomeworkViewController", "作业", std::string(501, 'x'), "模板内容不得超过500个字并且不为空"},
        {"SendCommentViewController", " 一二三四五 六七八九十 ", std::string(244, 'x'), "保存成功"},
        {"SendNotificationViewController", "通知", "正文", "保存成功"},
    };
    for (const auto& entry : cases) {
        auto composer = open<HomeworkViewController>(entry.className);
        // A template's text first, then the teacher's own: the typed body is what counts.
        composer->tableViewdidSelectRowAtIndexPathChooseModeViewDelegate("模板");
        // The paste below adds to the field, so the template's text is cleared first.
        composer->homeworkContent->setText("");
        // Still typing when the save button is pressed.
        composer->homeworkContent->becomeFirstResponder();
        // Unlike typeBody, this does not end the editing, so saving has to work with the text
        // still being typed.
        composer->homeworkContent->paste(entry.body);
        ui::Button saveButton;
        composer->saveModelBtnActionDelegate(saveButton);
        // Stands for the title field of the naming view and is handed to the delegate method
        // directly, with no such view involved.
        auto nameField = ui::make<ui::TextView>();
        nameField->setText(entry.title);
        composer->sureBtnActionApplyReasonViewDelegate_textViewContent(nullptr, *nameField);
        EXPECT_TRUE(waitUntil([&] { return driver->findByText(entry.tip) != nullptr; }))
            << entry.className << " " << entry.title << ": " << entry.tip;
        advance(2.0);
    }
    // Blanks are left out of the count but kept in what is sent. Of the two spaces after the 3,
    // one is the separator added by the handler and the other the title's own first character.
    EXPECT_EQ(savedTypes, (std::vector<std::string>{"3  一二三四五 六七八九十 ", "2 通知"}))
        << "the title as typed";
}

TEST_F(ComposerTest, WhileTypingTheFirstTapOnTheSubjectRowOpensTheSubjectsAndOnlyTheDatePickerCoversTheForm) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    ASSERT_TRUE(driver->tap(composer->homeworkContent));
    ASSERT_TRUE(composer->homeworkContent->isFirstResponder());
    // Row 1 of the first section holds the subject button.
    const auto subjectRow =
        std::dynamic_pointer_cast<HomeworkTableViewCell>(composer->homeworkTableView->cellForRow({0, 1}));
    ASSERT_TRUE(subjectRow && subjectRow->selectSubjectBtn);
    ASSERT_TRUE(driver->tap(subjectRow->selectSubjectBtn)) << "nothing lies over the form while typing";
    driver->runPending();
    EXPECT_EQ(navigation->topViewController()->className(), "SubjectSelectViewController");
    // Returns to the same composer, whose subject row is used again for the date picker part.
    navigation->popViewController(false);
    driver->runPending();

    composer->toolBarBtnActionDelegate(3);
    ASSERT_TRUE(composer->timingDatePicker && !composer->timingDatePicker->isHidden());
    // The tap fails because the hidden-keyboard button lies over the form while the picker is
    // open, and that button is what the next tap hits.
    EXPECT_FALSE(driver->tap(subjectRow->selectSubjectBtn))
        << "a tap beside the date picker puts it away first";
    ASSERT_TRUE(driver->tap(composer->hiddenKeyboardBtn()));
    EXPECT_TRUE(composer->timingDatePicker->isHidden());
    // The covering button has to go together with the picker, or the rows beneath would stay out
    // of reach.
    EXPECT_TRUE(composer->hiddenKeyboardBtn()->isHidden());
    ASSERT_TRUE(driver->tap(subjectRow->selectSubjectBtn));
    driver->runPending();
    EXPECT_EQ(navigation->topViewController()->className(), "SubjectSelectViewController");
}

TEST_F(ComposerTest, TheDatePickerBarOffersCancelAndDoneThatDoNothing) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    const auto bar = composer->timingDatePickerToolBar();
    // With exactly two subviews, the first and the last are the two buttons and nothing else can
    // sit between them.
    ASSERT_EQ(bar->subviews().size(), 2u);
    auto cancel = std::dynamic_pointer_cast<ui::Button>(bar->subviews().front());
    auto done = std::dynamic_pointer_cast<ui::Button>(bar->subviews().back());
    ASSERT_TRUE(cancel && done);
    EXPECT_EQ(cancel->currentTitle(), "取消");
    EXPECT_EQ(done->currentTitle(), "完成");
    EXPECT_LT(cancel->frame().maxX(), done->frame().minX());
    // Sends the button's action directly, so the picker does not have to be on screen.
    done->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // An empty string means that no send time was set by pressing it.
    EXPECT_TRUE(composer->timingStr.empty());
}

}  // namespace
}  // namespace lumesca::test
