/*
 * Tests the voice post screen from the touch on its record button to the upload the server
 * receives. A tone stands in for the microphone, the shared recorder writes a Speex file while the
 * button is held, and letting go sends that file as the post and closes the screen. Short,
 * cancelled and refused recordings must leave the screen open, and the first two must send
 * nothing. The recorder is shared by all tests, so each one has to leave it stopped and without a
 * delegate.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/AddVoiceViewController.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "foundation/LocalImageHelper.h"
#include "media/RecorderManager.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ToneSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "support/AvState.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"

namespace lumesca {
namespace {

// Limit on the wait for the external decoder, so that one that hangs fails the test instead of
// blocking the run.
constexpr double kVoiceToolCap = 60.0;
// Speex narrowband decodes to 8000 samples of 16 bits a second.
constexpr std::uintmax_t kVoiceBytesPerSecond = 16000;

// Sets up permission, sound source and server before a screen opens, and keeps the last uploaded
// file for the tests to inspect.
class AddVoiceViewControllerTest : public test::ClassFeedFixture {
  protected:
    void SetUp() override {
        ClassFeedFixture::SetUp();
        LocalImageHelper::createUploadFileInDocument();
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
        // A steady tone gives recordings real content without any sound hardware.
        av::Microphone::shared().setSource(std::make_shared<av::ToneSource>(440.0, 0.5));
        servers.gateway.onCommand("senddynamicattachment", [this](const test::ServerCall& call) {
            for (const auto& part : call.request.parts) {
                // Plain form fields are parts without a file name; only the part with one is the
                // recording.
                if (!part.fileName.empty()) {
                    uploaded = part;
                }
            }
            // The reply is read when the call arrives, so a test can change uploadReply after
            // SetUp and still get its own answer.
            return test::ServerReply::encrypted(uploadReply);
        });
    }
    void TearDown() override {
        // A test that fails in the middle of a hold leaves the shared recorder running, which
        // would spoil the next one. Pending work is run before the base class takes the fixture
        // down.
        if (RecorderManager::sharedManager().isRecording()) {
            RecorderManager::sharedManager().cancelRecording();
        }
        RecorderManager::sharedManager().setDelegate({});
        driver->runPending();
        ClassFeedFixture::TearDown();
    }

    // Opens the screen by its class name and through the entry interface, so both the registration
    // and the interface are tested too. Returns null when the name gives no such screen.
    std::shared_ptr<AddVoiceViewController> openVoice(bool fromNoticeTab) {
        auto screen = ui::ClassRegistry::shared().createController("AddVoiceViewController");
        auto entry = std::dynamic_pointer_cast<ClassSpacePostScreenEntry>(screen);
        EXPECT_TRUE(entry);
        if (!entry) {
            return nullptr;
        }
        // The class and the notice setting are handed over before the push, so the screen has them
        // when it appears.
        entry->initWithClassId_bSyncNotice(kClassId, fromNoticeTab);
        navigation->pushViewController(screen, false);
        driver->runPending();
        return std::dynamic_pointer_cast<AddVoiceViewController>(screen);
    }
    // The centre, in the button's own coordinates, which is what its touch calls are given here.
    static ui::Point inside(const ui::Button& button) {
        return {button.bounds().size.width / 2, button.bounds().size.height / 2};
    }
    // Above the button's top edge by 200, far enough to count as dragged out and not as a small
    // slip.
    static ui::Point outside(const ui::Button& button) { return {button.bounds().size.width / 2, -200}; }

    // Holds the button for `seconds` and lets go on it.
    void holdFor(AddVoiceViewController& composer, double seconds) {
        auto& button = *composer.btnSpeaker();
        button.touchDown(inside(button));
        // Lets the work queued by the touch run before the clock moves, so the recording covers
        // the whole hold.
        driver->runPending();
        advance(seconds);
        button.touchUp(inside(button));
        driver->runPending();
    }
    static std::vector<std::filesystem::path> storedFiles() {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path folder = LocalImageHelper::getStoredFilePath();
        // directory_iterator throws on a missing folder, so a missing one counts as holding no
        // files.
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    // The bytes of 16-bit samples the Speex tool decodes the upload to.
    std::optional<std::uintmax_t> decodedBytes() const {
        const auto folder = std::filesystem::path(LocalImageHelper::getStoredFilePath());
        const auto note = folder / "uploaded.spx";
        const auto raw = folder / "uploaded.raw";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the decoder opens it. `uploaded` must be set by then; a test calls this only after an
        // upload arrived. Both files land in the stored-files folder and would be counted by
        // storedFiles().
        std::ofstream(note, std::ios::binary) << uploaded->content;
        const auto decoder = test::ChildProcess::start(LUMESCA_SPEEXDEC, {note.string(), raw.string()});
        // No decoder process could be started. The caller's ASSERT on the result turns this into a
        // failure.
        if (!decoder) {
            return std::nullopt;
        }
        if (decoder->wait(kVoiceToolCap) != 0) {
            ADD_FAILURE() << "speexdec refused the upload\n" << test::childExitReport(*decoder);
            return std::nullopt;
        }
        return std::filesystem::file_size(raw);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans everything
    // the fixture does with audio.
    test::ScopedAvState avState;
    // As the server answers an upload it took: without a code.
    nlohmann::json uploadReply = {{"path", "voice/1.spx"}};
    // Empty until the server has received a file, so tests assert it before reading it.
    std::optional<test::LoopbackPart> uploaded;
};

// On the dark panel the record button reads as a button (a filled disc of the app's green) and the level
// above it as a light meter, not as a second copy of the button's picture.
TEST_F(AddVoiceViewControllerTest, TheRecordButtonStandsOutFromTheLevelPictureOnTheDarkPanel) {
    const auto composer = openVoice(false);
    ASSERT_TRUE(composer);
    // At scale 1.0 one unit of the view is one pixel, so view rectangles can index the picture
    // directly.
    const auto drawn = ui::render(*composer->view(), 1.0);
    // Returns the green and the light share of the pixels inside a view, each from 0 to 1. A view
    // without area gives 0 / 0, which is NaN and fails every check below, so a button that was
    // never laid out cannot pass.
    const auto shares = [&](const ui::View& view) {
        // The picture is of the whole screen, so the view's own bounds are moved into the root
        // view's coordinates first.
        const auto area = view.convertRect(view.bounds(), composer->view().get());
        int all = 0;
        int green = 0;
        int light = 0;
        for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
            for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
                const auto pixel = drawn.at(x, y);
                ++all;
                green += pixel.g > 150 && pixel.r < 120 && pixel.b > 120 && pixel.b < 200 ? 1 : 0;
                light += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
            }
        }
        return std::pair{static_cast<double>(green) / all, static_cast<double>(light) / all};
    };
    const auto [buttonGreen, buttonLight] = shares(*composer->btnSpeaker());
    const auto [levelGreen, levelLight] = shares(*composer->viewSpeaker());
    // A disc filling its square covers about 0.785 of it; 0.4 leaves room for the microphone and
    // for margins.
    EXPECT_GT(buttonGreen, 0.4) << "the button is a green disc";
    EXPECT_GT(buttonLight, 0.02) << "with its white microphone";
    // Exactly zero: a single pixel in the button's green would fail.
    EXPECT_EQ(levelGreen, 0) << "the level is no second button";
    EXPECT_GT(levelLight, 0.02) << "the level's meter shows light on the dark panel";
}

TEST_F(AddVoiceViewControllerTest, ARecordingIsUploadedAsThePostAndTheScreenCloses) {
    auto composer = openVoice(false);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->title(), "声音");
    holdFor(*composer, 3.0);
    // The screen closes only after the server's answer, so once it is gone the call and its file
    // can be checked.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
    const auto sent = callsNamed("senddynamicattachment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("type"), "2");
    EXPECT_EQ(sent[0].field("clazz_id"), kClassId);
    // The value for a screen opened outside the notice tab with its box left unticked.
    EXPECT_EQ(sent[0].field("notice_sync"), "-1");
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->fileName, "audio.spx");
    EXPECT_EQ(uploaded->contentType, "audio/spx");
    EXPECT_EQ(callsOf("senddynamicmsg"), 0u) << "the upload is the post";
}

TEST_F(AddVoiceViewControllerTest, ARecordingUnderASecondIsThrownAwayWithItsFile) {
    auto composer = openVoice(false);
    // Half a second is under the one-second minimum. The tip appears, the file is deleted and
    // nothing is sent.
    holdFor(*composer, 0.5);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("录音时间太短，请重新录制。") != nullptr; }));
    EXPECT_TRUE(storedFiles().empty());
    EXPECT_EQ(callsOf("senddynamicattachment"), 0u);
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(AddVoiceViewControllerTest, ARecordingGoesOnPastAMinuteUntilTheFingerLifts) {
    auto composer = openVoice(false);
    auto& button = *composer->btnSpeaker();
    button.touchDown(inside(button));
    driver->runPending();
    // One second beyond the recorder's timeout, so its report has fired while the finger is still
    // down.
    advance(RecorderManager::kTimeout + 1.0);
    runPending();
    EXPECT_TRUE(RecorderManager::sharedManager().isRecording()) << "the one-minute report stops nothing";
    EXPECT_EQ(navigation->topViewController(), composer);
    // With the one-minute timeout this makes 60 + 1 + 4 = 65 seconds of sound in all.
    advance(4.0);
    button.touchUp(inside(button));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
    runPending();
    EXPECT_EQ(callsOf("senddynamicattachment"), 1u);
    const auto decoded = decodedBytes();
    ASSERT_TRUE(decoded) << "speexdec reads the upload";
    // 65 * 16000 is 1040000 bytes. A narrowband Speex frame holds 160 samples, so 320 bytes, and
    // the length may be off by two frames either way. A recording cut at one minute would give
    // about 960000 and fail.
    EXPECT_GE(*decoded, 65 * kVoiceBytesPerSecond - 2 * 320);
    EXPECT_LE(*decoded, 65 * kVoiceBytesPerSecond + 2 * 320);
}

TEST_F(AddVoiceViewControllerTest, ARefusedUploadTipsAndKeepsTheScreen) {
    // A reply with a code and a text is a refusal, and the server's own words are shown as the
    // tip.
    uploadReply = {{"ret", "-1"}, {"desc", "空间已满"}};
    auto composer = openVoice(false);
    holdFor(*composer, 2.0);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("空间已满") != nullptr; }));
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(AddVoiceViewControllerTest, TheNoticeValueFollowsRoleTabAndBox) {
    // Role "3" has no box, so the tab alone decides: "0" from the notice tab, "-1" from elsewhere.
    // Role "1" sees the box, and ticking it outside the notice tab turns "-1" into "0".
    const struct {
        std::string role;
        bool noticeTab;
        bool tick;
        bool rowShown;
        std::string value;
    } cases[] = {
        {"3", true, false, false, "0"},  {"3", false, false, false, "-1"}, {"1", true, false, true, "0"},
        {"1", false, false, true, "-1"}, {"1", false, true, true, "0"},
    };
    for (const auto& c : cases) {
        logInAs(c.role);
        auto composer = openVoice(c.noticeTab);
        EXPECT_EQ(!composer->noticeRow().checkbox->isHidden(), c.rowShown);
        if (c.tick) {
            composer->CheckedNoticeSync();
        }
        EXPECT_EQ(composer->noticeValue(), c.value) << c.role << c.noticeTab << c.tick;
        // Closes this case's composer, so the next role gets a screen built after its own login.
        navigation->popViewController(false);
    }
}

TEST_F(AddVoiceViewControllerTest, LevelsPickTheirPictureAndDraggingOutCancels) {
    auto composer = openVoice(false);
    // Feeds levels in directly, with no recording. 0.46 picks picture 5, and silence picks picture
    // 1, as picture 0 is the one shown when recording has been cancelled.
    composer->levelMeterChanged(0.46f);
    EXPECT_EQ(composer->viewSpeaker()->image()->name(), "voice_image_fly5");
    composer->levelMeterChanged(0.0f);
    EXPECT_EQ(composer->viewSpeaker()->image()->name(), "voice_image_fly1");

    auto& button = *composer->btnSpeaker();
    button.touchDown(inside(button));
    driver->runPending();
    advance(2.0);
    button.touchMoved(outside(button));
    // The tip must be there while the finger is still down, so leaving the button is what cancels,
    // not lifting.
    EXPECT_TRUE(driver->findByText("已取消发送"));
    button.touchUp(outside(button));
    driver->runPending();
    // Gives a late upload the time to show up before the checks that there was none.
    advance(1.0);
    runPending();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());
    EXPECT_EQ(composer->viewSpeaker()->image()->name(), "voice_image_fly0");
    EXPECT_EQ(callsOf("senddynamicattachment"), 0u);
    EXPECT_EQ(navigation->topViewController(), composer);
}

}  // namespace
}  // namespace lumesca

namespace lumesca {
namespace {

// What no gesture or caller reaches yet still works when asked.
TEST_F(AddVoiceViewControllerTest, AHoldTheSystemTakesStopsTheMicrophoneAndSendsNothing) {
    auto composer = openVoice(false);
    // Touches go through the window here, not straight to the button, so the system can take the
    // hold away as it would on a device.
    ui::Finger finger(driver->window());
    auto held = finger.holdDown(composer->btnSpeaker());
    ASSERT_TRUE(held);
    driver->runPending();
    ASSERT_TRUE(RecorderManager::sharedManager().isRecording());
    advance(2.0);
    held->cancel();
    driver->runPending();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording()) << "the microphone goes off";
    EXPECT_EQ(composer->viewSpeaker()->image()->name(), "voice_image_fly0");
    // Runs past the recorder's timeout, so a timer left over from the cancelled hold would show
    // itself by recording or sending.
    advance(RecorderManager::kTimeout + 1);
    runPending();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());
    EXPECT_EQ(callsOf("senddynamicattachment"), 0u);
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(AddVoiceViewControllerTest, TheLongPressRecordsTheSwipeCancelsAndAnUploadedPathPublishes) {
    auto composer = openVoice(false);
    composer->longPressToDo(ui::GestureState::Began);
    EXPECT_TRUE(RecorderManager::sharedManager().isRecording());
    advance(2.0);
    // The swipe drops the first recording. The next one starts on the same screen, so cancelling
    // must leave the recorder ready for use.
    composer->handleSwipeUp();
    EXPECT_FALSE(RecorderManager::sharedManager().isRecording());
    composer->longPressToDo(ui::GestureState::Began);
    advance(2.0);
    composer->longPressToDo(ui::GestureState::Ended);
    // One upload after two recordings: the cancelled one was not sent.
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicattachment") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));

    auto again = openVoice(false);
    // Publishes a path that is already on the server, so no file is sent. The post goes out as
    // senddynamicmsg with type "3" and the path in uploadimage, where a held recording goes out as
    // senddynamicattachment with type "2".
    again->SendVoiceTopic("voice/a.spx");
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    const auto sent = callsNamed("senddynamicmsg")[0];
    EXPECT_EQ(sent.field("type"), "3");
    EXPECT_EQ(sent.field("content"), "");
    EXPECT_EQ(sent.field("uploadimage"), "voice/a.spx");
    EXPECT_EQ(sent.field("photo_sync"), "0");
    EXPECT_EQ(sent.field("notice_sync"), "-1");
}

}  // namespace
}  // namespace lumesca
