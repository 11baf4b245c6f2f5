/*
 * Drives the composer screens with simulated taps, finger moves and clock steps, then checks the
 * voice state they keep and the requests and stored recipients a send leaves behind. A composer is
 * opened first, then pressVoice or recordFor starts a hold, and voiceButton is touched directly
 * only after one of them has run. Time moves through advance, while results that arrive later are
 * awaited with waitUntil. The tests mostly differ in how a recording ends: release, slide-off,
 * short tap, system cancel, explicit end or the time limit.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Utf16.h"
#include "foundation/sqliteADO.h"
#include "homeschool/AddSendViewController.h"
#include "homeschool/HeadView.h"
#include "homeschool/RecipientListTableViewCell.h"
#include "homeschool/RecipientListViewController.h"
#include "homeschool/SendNotificationViewController.h"
#include "homeschool/toolBarView.h"
#include "media/RecordTipView.h"
#include "media/RecorderManager.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ToneSource.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Finger.h"
#include "support/AvState.h"
#include "support/ChildProcess.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The road of one notice: the send menu, the picker, a full body, two photos and a voice note, the uploads
// and the send, the stored recipients and the next composer.
TEST_F(ComposerVoiceTest, ANoticeGoesOutFromTheSendMenuWithPhotosAndVoice) {
    // This row has to be in the database before the composer is built, because the prefill checked
    // below comes from it. Its values differ from those picked later, so a leftover 900 would show
    // up in the request.
    HomeAndSchoolSendInfoDTO lastUsed;
    lastUsed.sendType = "TZ";
    lastUsed.classroomIds = "900";
    lastUsed.userNames = "旧班";
    ASSERT_TRUE(sqliteADO::saveHomeAndSchoolSendInfo(lastUsed));

    root = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(root);
    driver.emplace(navigation);
    struct MenuListener : AddSendViewControllerDelegate {
        // Held weakly, so the listener does not keep the navigation controller alive; the
        // fixture's navigation must still exist when the menu button is tapped.
        std::weak_ptr<ui::NavigationController> navigation;
        void sendNotificationBtnActionDelegate(ui::Control*) override {
            navigation.lock()->pushViewController(
                ui::ClassRegistry::shared().create<ui::ViewController>("SendNotificationViewController"),
                true);
        }
    };
    // The local pointer keeps the listener alive through the tap, however the menu stores its
    // delegate.
    auto listener = std::make_shared<MenuListener>();
    listener->navigation = navigation;
    auto menu = ui::ClassRegistry::shared().create<AddSendViewController>("AddSendViewController");
    menu->setDelegate(listener);
    menu->hideButtons();
    navigation->presentViewController(menu, true);
    driver->runPending();
    ASSERT_TRUE(driver->tapText("发通知"));
    driver->runPending();
    auto composer =
        std::dynamic_pointer_cast<SendNotificationViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    composer->homeworkTableView->layoutIfNeeded();
    EXPECT_EQ(composer->classRoomIdsStr, "900") << "prefilled from the last notice";
    EXPECT_EQ(composer->recipientPerson, "旧班");

    // The picker: the whole of 一班 and 丁 of 二班.
    ASSERT_TRUE(chooseRecipients(*composer, {1}));
    // The picker must have closed by itself, leaving the same composer instance on top with the
    // new names in place of 旧班.
    ASSERT_EQ(navigation->topViewController(), composer);
    EXPECT_EQ(composer->recipientPerson, "一班,丁");

    // 500 units of text: 498 characters and one emoji of two.
    std::string body;
    // Even indexes add "a" and odd ones "字", 249 of each. With the emoji that makes 498 + 2 = 500
    // UTF-16 units but 249 + 747 + 4 = 1000 UTF-8 bytes, so a limit counted in bytes would not let
    // this body through whole.
    for (int index = 0; index < 498; ++index) {
        body += index % 2 ? "字" : "a";
    }
    body += "😀";
    ASSERT_EQ(Utf16::length(body), 500u);
    typeBody(*composer, body);

    composer->selectPhotoFromAlbum();
    auto album = std::dynamic_pointer_cast<sdk::AssetPickerController>(composer->presentedViewController());
    ASSERT_TRUE(album);
    // The delegate method is called directly with two assets, which stands in for choosing them in
    // the album; their order is the order of the uploads.
    composer->assetPickerController_didFinishPickingAssets(
        *album, {sdk::Asset{sdk::AssetKind::Photo, photo(64, 48), "a"},
                 sdk::Asset{sdk::AssetKind::Photo, photo(32, 32), "b"}});
    ASSERT_EQ(composer->photoCount(), 2u);

    ASSERT_TRUE(recordFor(*composer, 5.0));
    EXPECT_EQ(composer->m_duration, 5);

    ASSERT_TRUE(pressSendAndConfirm());
    // The send request carries the ids returned by the uploads, so once it appears all three
    // attachment calls must already be recorded.
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendMessage").empty(); }));
    const auto uploaded = callsOf("sendMessageAttachment");
    ASSERT_EQ(uploaded.size(), 3u);
    std::vector<std::string> partNames;
    for (const auto& call : uploaded) {
        const auto* part = call.request.part("fileupload");
        ASSERT_TRUE(part);
        partNames.push_back(part->fileName + " " + part->contentType);
    }
    // Photos go first and the voice last; the decoding below relies on that when it takes
    // uploaded[2].
    EXPECT_EQ(partNames,
              (std::vector<std::string>{"pic.jpg image/jpg", "pic.jpg image/jpg", "voice.spx image/jpg"}));
    const auto decoded = decodedBytes(uploaded[2].request.part("fileupload")->content);
    ASSERT_TRUE(decoded) << "speexdec reads the voice part";
    // Encoded audio need not match the hold to the byte, so the decoded size may fall 320 bytes
    // short of five seconds or run 640 over.
    EXPECT_GE(*decoded, 5 * kComposerVoiceBytesPerSecond - 320);
    EXPECT_LE(*decoded, 5 * kComposerVoiceBytesPerSecond + 2 * 320);

    const auto sent = callsOf("sendMessage").front();
    EXPECT_EQ(sent.field("smsMessageType"), "2");
    // The whole class travels as a classroom id and the single person as a user id, though both
    // share one list of names on screen.
    EXPECT_EQ(sent.field("classroomIds"), "100");
    EXPECT_EQ(sent.field("userIds"), "4");
    EXPECT_EQ(sent.field("messageContent"), body);
    // The number at the end of each id is its place in the upload order, so these two fields prove
    // that photos and voice were not mixed up.
    EXPECT_EQ(sent.field("picUrls"), "pic-1,pic-2");
    EXPECT_EQ(sent.field("voiceUrl"), "voice-3");
    EXPECT_EQ(sent.field("voicenum"), "5");
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("发送成功") != nullptr; }));
    const auto stored = sqliteADO::queryHomeAndSchoolSendInfo("TZ");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->classroomIds, "100");
    EXPECT_EQ(stored->userIds, "4");
    EXPECT_EQ(stored->userNames, "一班,丁");
    // The composer stays up for a moment after the success message; a second later the stack is
    // back at root.
    advance(1.0);
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), root);

    // A fresh composer reads the row the send has just stored, which closes the circle: 100 and 4
    // now stand where 900 was at the start.
    auto next = open<HomeworkViewController>("SendNotificationViewController");
    EXPECT_EQ(next->classRoomIdsStr, "100");
    EXPECT_EQ(next->userIdsStr, "4");
    EXPECT_EQ(next->recipientPerson, "一班,丁");
}

TEST_F(ComposerVoiceTest, SlidingOffTheButtonCancelsAndAQuickTapKeepsNothing) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    pressVoice(*composer);
    ASSERT_TRUE(composer->m_tipView);
    // Two seconds is long enough to be kept, as other tests here show, so the missing voice can
    // only come from the slide. The finger leaves, returns and leaves again to show that the place
    // of release decides.
    advance(2.0);
    voiceButton->touchMoved(outside());
    voiceButton->touchMoved(inside());
    voiceButton->touchMoved(outside());
    voiceButton->touchUp(outside());
    driver->runPending();
    EXPECT_FALSE(composer->m_tipView);
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());

    pressVoice(*composer);
    // Released inside the button, so only the length of 0.3 s is at fault; the tip must appear and
    // then go away by itself within a second.
    advance(0.3);
    voiceButton->touchUp(inside());
    ASSERT_TRUE(waitUntil([&] { return driver->find<RoecordTimeTooShortTipView>() != nullptr; }));
    EXPECT_EQ(composer->m_duration, 0);
    EXPECT_FALSE(composer->audioFilePath);
    advance(1.0);
    EXPECT_FALSE(driver->find<RoecordTimeTooShortTipView>());
}

TEST_F(ComposerVoiceTest, AHoldTheSystemTakesStopsTheRecordingAndKeepsNothing) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    // The touch goes through the window rather than straight to the button, so that it can end in
    // a cancel, with no touch-up at all.
    ui::Finger finger(driver->window());
    auto held = finger.holdDown(composer->toolBar->voiceButton());
    ASSERT_TRUE(held);
    driver->runPending();
    ASSERT_TRUE(RecorderManager::sharedManager().isRecording());
    advance(2.0);
    held->cancel();
    driver->runPending();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording()) << "the microphone goes off";
    EXPECT_FALSE(composer->m_tipView);
    // Runs the clock past the longest allowed recording, so a stop timer left over from the
    // cancelled press would fire here and be noticed.
    advance(HomeworkViewController::kMaxVoiceSeconds);
    driver->runPending();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());
    EXPECT_EQ(composer->m_duration, 0) << "no voice is kept for a hold that was never let go";
    EXPECT_FALSE(composer->audioFilePath);
}

TEST_F(ComposerVoiceTest, EndingARecordingWithoutKeepingItLeavesNoVoice) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    // A first voice is kept on purpose: ending the second recording must clear that one too, not
    // merely add nothing.
    ASSERT_TRUE(recordFor(*composer, 2.0));
    pressVoice(*composer);
    ASSERT_TRUE(composer->m_tipView);
    advance(3.0);
    composer->endRecordAndSend(nullptr);
    EXPECT_FALSE(composer->m_tipView);
    // The reset may come after the call returns, hence the wait; the duration starts from 2, so
    // reaching 0 is a real change.
    ASSERT_TRUE(waitUntil([&] { return composer->m_duration == 0; })) << "the voice returns to none";
    EXPECT_FALSE(composer->audioFilePath);
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());
    advance(HomeworkViewController::kMaxVoiceSeconds);
    EXPECT_EQ(composer->m_duration, 0) << "the 30 s stop of that press keeps nothing later";
}

TEST_F(ComposerVoiceTest, AHeldButtonStopsAtThirtySecondsAndKeepsAFileOfThatLength) {
    auto composer = open<HomeworkViewController>("HomeworkViewController");
    ASSERT_TRUE(recordFor(*composer, 2.0));
    EXPECT_EQ(composer->m_duration, 2);
    // Deleting brings the duration back to 0, without which the wait for a value above 0 further
    // down would pass at once on the old voice.
    composer->deleteRecordVoiceBtnActionDelegate(*voiceButton);
    EXPECT_EQ(composer->m_duration, 0);
    EXPECT_FALSE(composer->audioFilePath);

    pressVoice(*composer);
    // The hold lasts 45 s against a limit of 30 s and no release is sent, so the limit alone must
    // end and keep the recording.
    advance(45.0);
    ASSERT_TRUE(waitUntil([&] { return composer->m_duration > 0; })) << "kept without a release";
    EXPECT_EQ(composer->m_duration, 30);
    EXPECT_FALSE(composer->m_tipView);
    // The late release finds the recording already finished and must neither change the duration
    // nor drop the file.
    voiceButton->touchUp(inside());
    driver->runPending();
    EXPECT_EQ(composer->m_duration, 30);
    ASSERT_TRUE(composer->audioFilePath);
    std::ifstream file(*composer->audioFilePath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string speex((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto decoded = decodedBytes(speex);
    ASSERT_TRUE(decoded);
    EXPECT_LE(*decoded, 30 * kComposerVoiceBytesPerSecond + 2 * 320) << "the file is no longer than voicenum";
}

}  // namespace
}  // namespace lumesca::test
