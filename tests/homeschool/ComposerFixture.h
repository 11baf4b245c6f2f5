/*
 * Puts a logged-in teacher in front of a message composer, answers the server calls with scripted
 * replies and keeps what was sent for the test to inspect. A test opens a composer by class name,
 * fills it in, presses send and reads the recorded calls back with callsOf. SetUp must run before
 * a composer is opened, since it logs in and registers the upload and message answers. The upload
 * answer shares its counter and the number to refuse with the test. The voice fixture builds on
 * this with a microphone, a group list for the recipient picker, and helpers for recording and
 * decoding.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "homeschool/HeadView.h"
#include "homeschool/RecipientListTableViewCell.h"
#include "homeschool/RecipientListViewController.h"
#include "foundation/LocalImageHelper.h"
#include "media/RecorderManager.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ToneSource.h"
#include "platform/ui/Button.h"
#include "support/AvState.h"
#include "support/ChildProcess.h"
#include "contacts/Friend.h"
#include "homeschool/FriendGroup.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace lumesca::test {

// A logged-in teacher with a composer pushed over a plain root screen, on a gateway that takes uploads
// (answering "pic-<n>" and "voice-<n>") and messages.
class ComposerTest : public HomeSchoolListFixture {
  protected:
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        logInTeacher();
        // The counter rises before the refusal is checked, so a refused upload uses up its number:
        // with refusedUpload at 2, the first photo gets pic-1, the second is refused and a retry
        // starts at pic-3. Photos and voices share the counter, so a voice after two photos is
        // voice-3.
        gateway.onCommand("sendMessageAttachment", [this](const ServerCall& call) {
            ++uploads;
            if (refusedUpload == uploads) {
                return ServerReply::encrypted({{"result", "0"}, {"msg", "上传被拒"}});
            }
            // The part's file name alone tells a voice from a photo; a request without a
            // "fileupload" part is answered as a photo.
            const bool isVoice =
                call.request.part("fileupload") && call.request.part("fileupload")->fileName == "voice.spx";
            return ServerReply::encrypted(
                {{"result", "1"}, {"path", (isVoice ? "voice-" : "pic-") + std::to_string(uploads)}});
        });
        gateway.onCommand("sendMessage", [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"}});
        });
    }

    // Creates by registered name, so a derived composer can be held through its base type. Each
    // call replaces the root, the navigation controller and the driver, which lets one test open
    // several composers in turn. The result is null when the class could not be created.
    template <class Composer>
    std::shared_ptr<Composer> open(const std::string& className) {
        auto composer = ui::ClassRegistry::shared().create<Composer>(className);
        EXPECT_TRUE(composer) << className << " is registered";
        root = ui::make<ui::ViewController>();
        navigation = ui::make<ui::NavigationController>(root);
        driver.emplace(navigation);
        navigation->pushViewController(composer, false);
        driver->runPending();
        if (composer) {
            composer->homeworkTableView->layoutIfNeeded();
        }
        return composer;
    }

    // A blank image that has real pixels, unlike a merely named one, which the tests use for a
    // photo that cannot be encoded.
    static ui::ImagePtr photo(int width, int height) {
        img::Bitmap bitmap(width, height);
        return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap)));
    }

    // One class of two members, both chosen: the class goes as a whole.
    static void chooseWholeClassAndOneMember(HomeworkViewController& composer) {
        auto whole = FriendGroup::friendGroupWithDict(
            {{"group_id", "100"},
             {"group_name", "一班"},
             {"group_members", {{{"id", 1}, {"name", "甲"}}, {{"id", 2}, {"name", "乙"}}}}});
        auto part = FriendGroup::friendGroupWithDict(
            {{"group_id", "200"},
             {"group_name", "二班"},
             {"group_members", {{{"id", 3}, {"name", "丙"}}, {{"id", 4}, {"name", "丁"}}}}});
        RecipientMembersByGroup all{{"100", whole->group_members}, {"200", part->group_members}};
        // Group 100 has all its members chosen and goes by class id, while group 200 has only its
        // second member and goes by user id. The composer ends up with class ids "100", user ids
        // "4" and the text "一班,丁".
        RecipientMembersByGroup chosen{{"100", whole->group_members}, {"200", {part->group_members[1]}}};
        // The delegate method is called directly with no picker open, hence the null sender.
        composer.doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(nullptr, chosen, all,
                                                                                        {whole, part});
    }

    // Goes through focus, paste and loss of focus, because the end of editing is what reports the
    // body to the composer. To replace a body, clear the field first. A failed ASSERT leaves only
    // this helper, and the calling test runs on.
    void typeBody(HomeworkViewController& composer, const std::string& text) {
        ASSERT_TRUE(composer.homeworkContent);
        composer.homeworkContent->becomeFirstResponder();
        composer.homeworkContent->paste(text);
        composer.homeworkContent->resignFirstResponder();
    }

    // True means only that the confirmation was given. Uploading and sending go on afterwards, so
    // a test has to wait for their outcome.
    bool pressSendAndConfirm() { return driver->tapText("发送") && answerCommonAlert(1); }

    // Keeps the gateway's order and includes calls from earlier in the same test; a test that
    // loops compares counts or looks at the last one.
    std::vector<ServerCall> callsOf(const std::string& command) const {
        std::vector<ServerCall> found;
        for (auto& call : gateway.calls()) {
            if (call.command == command) {
                found.push_back(std::move(call));
            }
        }
        return found;
    }

    int uploads = 0;
    // Counted from 1. Zero refuses nothing, as the counter already stands at 1 when the first
    // upload is checked.
    int refusedUpload = 0;
    std::shared_ptr<ui::ViewController> root;
};

inline constexpr double kComposerVoiceToolCap = 60.0;
// Speex narrowband: 8000 samples of 16 bits a second.
inline constexpr std::size_t kComposerVoiceBytesPerSecond = 16000;

// A composer whose microphone hears a steady tone, the permission granted.
class ComposerVoiceTest : public ComposerTest {
  protected:
    void SetUp() override {
        ComposerTest::SetUp();
        LocalImageHelper::createUploadFileInDocument();
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
        av::Microphone::shared().setSource(std::make_shared<av::ToneSource>(440.0, 0.5));
        gateway.onCommand("getHomeSchoolGroupInfo", [](const ServerCall&) {
            return ServerReply::encrypted(
                {{"result", "1"},
                 {"groupList",
                  {{{"group_id", "100"},
                    {"group_name", "一班"},
                    {"group_members", {{{"id", 1}, {"name", "甲"}}, {{"id", 2}, {"name", "乙"}}}}},
                   {{"group_id", "200"},
                    {"group_name", "二班"},
                    {"group_members", {{{"id", 3}, {"name", "丙"}}, {{"id", 4}, {"name", "丁"}}}}}}}});
        });
    }
    void TearDown() override {
        if (RecorderManager::sharedManager().isRecording()) {
            RecorderManager::sharedManager().cancelRecording();
        }
        // The manager is shared and outlives the fixture, so it must not be left with a delegate
        // from this test.
        RecorderManager::sharedManager().setDelegate({});
        driver->runPending();
        ComposerTest::TearDown();
    }

    // A finger on the voice button; the recording starts once the permission is read on the main loop.
    void pressVoice(HomeworkViewController& composer) {
        // Kept for the release, which comes in a later call; inside and outside need it set.
        voiceButton = composer.toolBar->voiceButton();
        ASSERT_TRUE(voiceButton);
        voiceButton->touchDown(inside());
        driver->runPending();
    }
    ui::Point inside() const {
        return {voiceButton->bounds().size.width / 2, voiceButton->bounds().size.height / 2};
    }
    // A point 200 above the button's top edge, for a finger that has slid off upwards.
    ui::Point outside() const { return {voiceButton->bounds().size.width / 2, -200}; }

    // Holds the voice button for `seconds` and lets go on it; waits for the recording to be taken.
    bool recordFor(HomeworkViewController& composer, double seconds) {
        pressVoice(composer);
        advance(seconds);
        voiceButton->touchUp(inside());
        // A duration above zero marks the recording as taken. A composer that already holds one
        // would end this wait at once.
        return waitUntil([&] { return composer.m_duration > 0; });
    }

    // Opens the composer's recipient picker and, once its two groups are listed, takes the whole of the
    // first and the given members of the second, then "完成". Returns whether every step could be done.
    bool chooseRecipients(HomeworkViewController& composer, const std::vector<int>& secondGroupRows) {
        ui::Button addRecipient;
        composer.addRecipientBtnActionDelegate(addRecipient);
        auto picker = std::dynamic_pointer_cast<RecipientListViewController>(navigation->topViewController());
        if (!picker || !waitUntil([&] { return picker->friendsData.size() == 2; })) {
            return false;
        }
        const auto& table = picker->recipientTableView;
        table->layoutIfNeeded();
        if (!driver->tap(table->headerViewForSection(0)->subviews().back())) {
            return false;
        }
        // The headers and cells are laid out and fetched anew after a tap, since the tap can
        // change what the table shows.
        table->layoutIfNeeded();
        if (!driver->tap(std::dynamic_pointer_cast<HeadView>(table->headerViewForSection(1))->backgroundButton())) {
            return false;
        }
        table->layoutIfNeeded();
        for (int row : secondGroupRows) {
            const auto cell = std::dynamic_pointer_cast<RecipientListTableViewCell>(table->cellForRow({1, row}));
            if (!cell || !driver->tap(cell->selectBtn)) {
                return false;
            }
        }
        const bool done = driver->tapText("完成");
        driver->runPending();
        return done;
    }

    // The voice file decoded by the Speex tool: the bytes of 16-bit samples it gives.
    std::optional<std::uintmax_t> decodedBytes(const std::string& speex) const {
        const auto directory = std::filesystem::path(LocalImageHelper::getStoredFilePath());
        const auto note = directory / "uploaded.spx";
        const auto raw = directory / "uploaded.raw";
        // The temporary stream closes at the end of this statement, so the whole note is written
        // before the decoder starts reading it.
        std::ofstream(note, std::ios::binary) << speex;
        const auto decoder = ChildProcess::start(LUMESCA_SPEEXDEC, {note.string(), raw.string()});
        if (!decoder || decoder->wait(kComposerVoiceToolCap) != 0) {
            return std::nullopt;
        }
        // At 16000 bytes a second, a note of three seconds gives about 48000.
        return std::filesystem::file_size(raw);
    }

    ScopedAvState avState;
    std::shared_ptr<ui::Button> voiceButton;
};

}  // namespace lumesca::test
