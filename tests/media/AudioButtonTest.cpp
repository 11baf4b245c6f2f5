/*
 * Drives the voice buttons with taps and a stepped clock and checks the icon they show, when they
 * come to rest and where the sound comes from. The owner set as delegate decides the route of a
 * tap: without one the local file goes to PlayerManager, a chat cell passes the path to the chat
 * manager, and a class-space cell has the voice downloaded first. The player and the audio output
 * are shared, so one button's tap can stop another. passUntil() moves the clock on while sound
 * plays; runMainLoopUntil() is used to wait for downloads.
 */
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/HttpConnctionManager.h"
#include "foundation/LocalImageHelper.h"
#include "media/AudioButton.h"
#include "media/PlayAudioButton.h"
#include "media/PlayerManager.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "screens/IMServerManagerInterface.h"
#include "support/AvState.h"
#include "support/LoopbackApiServer.h"
#include "support/OggTestFiles.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "support/VoiceNoteWriting.h"

namespace lumesca {
namespace {

// Owners the buttons recognise by class name.
class MainClassSpaceTableViewCell : public ui::View {};
class ChatAudioTableViewCell : public ui::View {};

// A chat manager that answers every voice with the status the test chooses.
class VoiceChatManagerStandIn final : public IMServerManagerInterface {
  public:
    void loginIM() override {}
    void logoutFromIMServer() override {}
    void createCoversation_withChatType(const std::string&, int) override {}
    void PlayAudio_withMsgId_StatusBlock(const std::string& path, std::int64_t msgId,
                                         PlayAudioStatusBlock statusBlock) override {
        played.push_back(path);
        lastMsgId = msgId;
        // Answers inside the call, after the path and id are recorded, so both can be read as soon
        // as the button has its status.
        statusBlock(status);
    }
    int status = 1;
    std::vector<std::string> played;
    // Starts at -1 so that the 0 the chat test expects can only come from a real call.
    std::int64_t lastMsgId = -1;
};

VoiceChatManagerStandIn* installedVoiceChat = nullptr;

// A missing image reads as "", so a comparison fails with a plain message instead of dereferencing
// null.
std::string audioButtonTestImage(const ui::ImagePtr& image) {
    return image ? image->name() : "";
}

class AudioButtonTest : public test::UiFixture {
  protected:
    void SetUp() override {
        test::UiFixture::SetUp();
        HttpConnctionManager::resetForTesting();
        // Downloaded voices are stored in this folder; the incomplete-folder test takes it away
        // again on purpose.
        LocalImageHelper::createUploadFileInDocument();
    }
    void TearDown() override {
        // The player is shared by the whole process, so a note still sounding would run on into
        // the next test.
        PlayerManager::sharedManager().stopPlaying();
        IMServerManagerInterface::installSharedInstance(nullptr);
        installedVoiceChat = nullptr;
        HttpConnctionManager::resetForTesting();
        // Runs whatever is still queued while the sandbox and the driver exist; as members they
        // are destroyed only after TearDown() returns.
        runPending();
        test::UiFixture::TearDown();
    }

    // A frame is 160 samples. A note of 60 frames therefore has 9600 samples, or 60 * 320 = 19200
    // bytes at two bytes a sample, which is the amount the download tests expect to be played. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::string voiceNote(const std::string& name, std::size_t frames) {
        const auto path = sandbox_.home() / name;
        EXPECT_TRUE(test::writeVoiceNote(path, av::speechLikeSignal(frames * 160)));
        return path.string();
    }

    // Lets time pass in small steps until `done` holds (real time capped).
    static bool passUntil(const std::function<bool()>& done) {
        return test::advanceMainLoopUntil(done, 0.05);
    }

    std::string shownTip() const {
        // Only the last subview, the topmost one, is looked at; a window without subviews or with
        // another view on top gives "".
        const auto& views = driver_.window()->subviews();
        const auto hud = views.empty() ? nullptr : std::dynamic_pointer_cast<ui::ProgressHUD>(views.back());
        return hud ? hud->detailsLabelText() : "";
    }

    // Declared first and so destroyed last, after the audio state and the driver.
    test::ScopedSandbox sandbox_;
    test::ScopedAvState avState_;
    test::UiDriver driver_;
};

TEST_F(AudioButtonTest, WavesCycleWhilePlayingAndRestWhenThePlayerStops) {
    struct Case {
        std::shared_ptr<AudioButton> button;
        std::string firstFrame;
    };
    const auto path = voiceNote("note", 100);
    // The two ways of making a button start the cycle at different places: after one step of 0.3 a
    // button from make shows f1 and one from initWithFrame shows f2. Both rest on f3, which is
    // imageIndex 2 counted from zero.
    for (auto& [button, firstFrame] :
         std::vector<Case>{{ui::make<AudioButton>(), "chat_in_voice_playing_f1"},
                           {AudioButton::initWithFrame({0, 0, 80, 40}), "chat_in_voice_playing_f2"}}) {
        SCOPED_TRACE(firstFrame);
        button->setDirectionIsFromSelf_WithFilePath(false, path);
        EXPECT_EQ(audioButtonTestImage(button->image(ui::ControlState::Normal)), "chat_in_voice_playing_f3");
        button->selfClicked();
        EXPECT_TRUE(button->isAnimating());
        advance(0.3);
        EXPECT_EQ(audioButtonTestImage(button->image(ui::ControlState::Normal)), firstFrame);
        // The capture makes a named copy because button is a structured binding, which C++17 does
        // not let a lambda capture directly.
        ASSERT_TRUE(passUntil([button = button] { return !button->isAnimating(); }));
        EXPECT_EQ(button->imageIndex(), 2);
        EXPECT_EQ(audioButtonTestImage(button->image(ui::ControlState::Normal)), "chat_in_voice_playing_f3");
    }
}

TEST_F(AudioButtonTest, TappingASecondBubbleRestsTheFirst) {
    const auto first = ui::make<AudioButton>();
    const auto second = ui::make<AudioButton>();
    // At 500 frames the notes are far longer than those of the other playing tests, so the first
    // should still be sounding at the second tap; had it ended by itself, its rest would prove
    // nothing.
    first->setDirectionIsFromSelf_WithFilePath(true, voiceNote("first", 500));
    second->setDirectionIsFromSelf_WithFilePath(false, voiceNote("second", 500));
    first->selfClicked();
    advance(0.6);
    second->selfClicked();
    EXPECT_FALSE(first->isAnimating());
    EXPECT_EQ(audioButtonTestImage(first->image(ui::ControlState::Normal)), "chat_out_voice_playing_f3");
    EXPECT_TRUE(second->isAnimating());
    // The cast gives the button's PlayingDelegate part, whose address can differ from that of the
    // button itself.
    EXPECT_EQ(PlayerManager::sharedManager().delegate().get(), static_cast<PlayingDelegate*>(second.get()));
}

TEST_F(AudioButtonTest, ButtonWithoutAFileShowsTheTipAndStaysAtRest) {
    const auto button = ui::make<AudioButton>();
    // No direction or file was set beforehand, so there is no path to play; the tap must end in
    // the tip without starting the waves.
    button->selfClicked();
    EXPECT_EQ(shownTip(), "音频文件不存在");
    EXPECT_FALSE(button->isAnimating());
}

TEST_F(AudioButtonTest, ChatVoiceCellPlaysThroughTheChatManager) {
    const auto cell = ui::make<ChatAudioTableViewCell>();
    const auto button = ui::make<AudioButton>();
    button->setDelegate(cell);
    button->setDirectionIsFromSelf_WithFilePath(false, "voice.opus");

    // No chat manager: the status is NO and the button stops at once.
    button->selfClicked();
    // Pending main-loop work runs before each check, so a status delivered later than the tap
    // itself is counted too.
    runPending();
    EXPECT_FALSE(button->isAnimating());

    auto chat = std::make_unique<VoiceChatManagerStandIn>();
    installedVoiceChat = chat.get();
    IMServerManagerInterface::installSharedInstance(
        []() -> IMServerManagerInterface& { return *installedVoiceChat; });
    button->selfClicked();
    runPending();
    EXPECT_TRUE(button->isAnimating());
    EXPECT_EQ(chat->played, (std::vector<std::string>{"voice.opus"}));
    // The button was given no message id, and 0 is what it sends then.
    EXPECT_EQ(chat->lastMsgId, 0);

    // The button is still animating from the tap before, so the rest checked below is a change
    // brought about by this tap.
    chat->status = 0;
    button->selfClicked();
    runPending();
    EXPECT_FALSE(button->isAnimating());
    // Nothing went through the voice-note player.
    EXPECT_TRUE(av::AudioOutput::shared().bytesPlayed().empty());
}

TEST_F(AudioButtonTest, ClassSpaceBubbleDownloadsItsVoiceOnceThenPlaysTheLocalCopy) {
    test::LoopbackApiServer downloads{test::LoopbackServer::Scheme::Http};
    const auto note = test::readBytes(voiceNote("served", 60));
    downloads.onPath("/voice.spx", [&](const test::ServerCall&) {
        return test::ServerReply::rawText(std::string(note.begin(), note.end()), "audio/ogg");
    });
    const auto cell = ui::make<MainClassSpaceTableViewCell>();
    const auto button = ui::make<AudioButton>();
    button->setDelegate(cell);
    button->setDirection_WithFilePath({0, 0, 100, 30}, downloads.url("/voice.spx"));

    button->selfClicked();
    // The voice has to arrive from the server first, so the waves start some time after the tap
    // and not within it.
    ASSERT_TRUE(test::runMainLoopUntil([&] { return button->isAnimating(); }));
    // Once the voice is stored, path() no longer holds the address but a file in the stored-files
    // folder. That is what lets the second tap play without asking the server.
    EXPECT_EQ(std::filesystem::path(button->path()).parent_path(), LocalImageHelper::getStoredFilePath());
    ASSERT_TRUE(passUntil([&] { return !button->isAnimating(); }));
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), 60u * 320u);

    button->selfClicked();
    // Checked without running the main loop: the local copy starts within the tap.
    EXPECT_TRUE(button->isAnimating());
    EXPECT_EQ(downloads.callCount(), 1u);
}

TEST_F(AudioButtonTest, AVoiceFetchedAfterAnotherWasTappedIsKeptButDoesNotPlay) {
    test::LoopbackApiServer downloads{test::LoopbackServer::Scheme::Http};
    const auto note = test::readBytes(voiceNote("served", 60));
    // Holds the reply back until the test opens it, which fixes the order: the slow voice is
    // requested, the other button is tapped, and only then does the voice arrive.
    const auto gate = std::make_shared<test::ReplyGate>();
    downloads.onPath("/slow.spx", [&](const test::ServerCall&) {
        auto reply = test::ServerReply::rawText(std::string(note.begin(), note.end()), "audio/ogg");
        reply.gate = gate;
        return reply;
    });
    const auto cell = ui::make<MainClassSpaceTableViewCell>();
    const auto slow = ui::make<AudioButton>();
    slow->setDelegate(cell);
    slow->setDirection_WithFilePath({0, 0, 100, 30}, downloads.url("/slow.spx"));
    const auto latest = ui::make<AudioButton>();
    latest->setDirectionIsFromSelf_WithFilePath(false, voiceNote("latest", 500));

    slow->selfClicked();
    // The request must have reached the server before the second tap, or the test would not cover
    // a download already under way.
    ASSERT_TRUE(test::runMainLoopUntil([&] { return downloads.callCount() == 1; }));
    latest->selfClicked();
    ASSERT_TRUE(latest->isAnimating());
    gate->open();
    // Waits for the path to change because this button is not expected to animate; the change
    // marks the moment when the download has been stored.
    ASSERT_TRUE(test::runMainLoopUntil([&] {
        return std::filesystem::path(slow->path()).parent_path() == LocalImageHelper::getStoredFilePath();
    })) << "the fetched voice is kept";
    EXPECT_FALSE(slow->isAnimating());
    EXPECT_TRUE(latest->isAnimating()) << "the voice tapped last plays on";
    EXPECT_EQ(PlayerManager::sharedManager().delegate().get(), static_cast<PlayingDelegate*>(latest.get()));

    // Tapped again, the kept copy plays at once, with no second download.
    slow->selfClicked();
    // This tap takes the shared player over, so the other button comes to rest in the same step.
    EXPECT_TRUE(slow->isAnimating());
    EXPECT_FALSE(latest->isAnimating());
    EXPECT_EQ(downloads.callCount(), 1u);
}

// An answer that is not the voice (nothing at all, or a page in its place) is not kept: the tap plays
// nothing, and the next tap fetches the voice again and plays it.
TEST_F(AudioButtonTest, AVoiceAnsweredWithNothingOrAPageIsNotKeptAndTheNextTapFetchesAgain) {
    const auto note = test::readBytes(voiceNote("served", 60));
    const struct {
        const char* name;
        std::string body;
        const char* type;
    } cases[] = {
        {"an empty body", "", "audio/ogg"},
        {"a page in place of the voice", "<html><body>维护中</body></html>", "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case, so callCount() starts from zero and the 1 and 2 expected below
        // hold in both.
        test::LoopbackApiServer downloads{test::LoopbackServer::Scheme::Http};
        // Shared with the handler so that the test can switch the answer between two taps at the
        // same address. It is atomic so that the handler may read it on another thread while the
        // test writes it.
        auto servesVoice = std::make_shared<std::atomic<bool>>(false);
        downloads.onPath("/voice.spx", [&note, &c, servesVoice](const test::ServerCall&) {
            return *servesVoice
                       ? test::ServerReply::rawText(std::string(note.begin(), note.end()), "audio/ogg")
                       : test::ServerReply::rawText(c.body, c.type);
        });
        const auto cell = ui::make<MainClassSpaceTableViewCell>();
        const auto button = ui::make<AudioButton>();
        button->setDelegate(cell);
        const std::string address = downloads.url("/voice.spx");
        button->setDirection_WithFilePath({0, 0, 100, 30}, address);

        // The download streams into a file beside the voice's name from before it is sent, and lands under
        // that name: once it was asked for, no file bearing the name means it was taken away.
        const std::string kept =
            std::filesystem::path(LocalImageHelper::getFinalPathForAddress(address)).filename();
        const auto keptAnywhere = [&kept] {
            for (const auto& entry :
                 std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath())) {
                // Looks for the name anywhere in the file name and not for an exact match, so that
                // a partly downloaded file with something added to the name is found as well.
                if (entry.path().filename().string().find(kept) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        button->selfClicked();
        ASSERT_TRUE(test::runMainLoopUntil([&] { return downloads.callCount() == 1 && !keptAnywhere(); }))
            << "nothing is kept in the voice's name";
        EXPECT_FALSE(button->isAnimating());
        // Had the path moved to a local file, the next tap would try to play that file instead of
        // fetching the voice again.
        EXPECT_EQ(button->path(), address) << "the address still stands for the voice";

        *servesVoice = true;
        button->selfClicked();
        ASSERT_TRUE(test::runMainLoopUntil([&] { return button->isAnimating(); }));
        // One request for the rejected answer and one for the voice.
        EXPECT_EQ(downloads.callCount(), 2u);
        ASSERT_TRUE(passUntil([&] { return !button->isAnimating(); }));
        // The player outlives this round, while its button and server go at the end of it, so
        // playback is stopped and queued work is run before the next case.
        PlayerManager::sharedManager().stopPlaying();
        runPending();
    }
}

TEST_F(AudioButtonTest, ClassSpaceVoicePlaysForAUserWhoseFolderIsIncomplete) {
    test::LoopbackApiServer downloads{test::LoopbackServer::Scheme::Http};
    const auto note = test::readBytes(voiceNote("served", 60));
    downloads.onPath("/voice.spx", [&](const test::ServerCall&) {
        return test::ServerReply::rawText(std::string(note.begin(), note.end()), "audio/ogg");
    });
    // Read once, before any folder is removed, so that the checks compare with the place where the
    // voice belongs.
    const std::filesystem::path stored = LocalImageHelper::getStoredFilePath();
    // What is left of the folder the login made.
    const struct {
        const char* left;
        std::filesystem::path removed;
    } cases[] = {
        {"the user's folder without its file folder", stored},
        {"no folder of the user's", stored.parent_path()},
    };
    for (const auto& folderCase : cases) {
        SCOPED_TRACE(folderCase.left);
        // The second case removes the parent folder, and with it the file folder that the first
        // case's download had made again.
        std::filesystem::remove_all(folderCase.removed);
        const auto cell = ui::make<MainClassSpaceTableViewCell>();
        const auto button = ui::make<AudioButton>();
        button->setDelegate(cell);
        button->setDirection_WithFilePath({0, 0, 100, 30}, downloads.url("/voice.spx"));
        // The output adds up over both cases, so only the difference is compared: the first goes
        // from 0 to 19200 bytes and the second from 19200 to 38400.
        const auto playedBefore = av::AudioOutput::shared().bytesPlayed().size();

        button->selfClicked();
        ASSERT_TRUE(test::runMainLoopUntil([&] { return button->isAnimating(); }));
        EXPECT_EQ(std::filesystem::path(button->path()).parent_path(), stored);
        ASSERT_TRUE(passUntil([&] { return !button->isAnimating(); }));
        EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size() - playedBefore, 60u * 320u);
        clock().advance(0.001);  // the next download gets a time name of its own
    }
}

TEST_F(AudioButtonTest, ConcurrentDownloadsLandOnTheirOwnButtons) {
    test::LoopbackApiServer downloads{test::LoopbackServer::Scheme::Http};
    // The two notes differ in length, 30 and 40 frames, so their bytes differ and a swapped pair
    // of downloads would fail the comparisons below.
    const auto noteA = test::readBytes(voiceNote("a", 30));
    const auto noteB = test::readBytes(voiceNote("b", 40));
    downloads.onPath("/a.spx", [&](const test::ServerCall&) {
        return test::ServerReply::rawText(std::string(noteA.begin(), noteA.end()), "audio/ogg");
    });
    downloads.onPath("/b.spx", [&](const test::ServerCall&) {
        return test::ServerReply::rawText(std::string(noteB.begin(), noteB.end()), "audio/ogg");
    });
    const auto first = ui::make<AudioButton>();
    const auto second = ui::make<AudioButton>();
    // This setter starts the download itself, with no tap. The path stays empty until the voice is
    // there, which is what the wait below relies on.
    first->setDirection_withFrame_WithUrl(false, {0, 0, 80, 40}, downloads.url("/a.spx"));
    clock().advance(0.001);  // a time name of its own
    second->setDirection_withFrame_WithUrl(true, {0, 50, 80, 40}, downloads.url("/b.spx"));
    ASSERT_TRUE(test::runMainLoopUntil([&] { return !first->path().empty() && !second->path().empty(); }));
    EXPECT_EQ(test::readBytes(first->path()), noteA);
    EXPECT_EQ(test::readBytes(second->path()), noteB);
    EXPECT_EQ(audioButtonTestImage(second->image(ui::ControlState::Normal)), "chat_out_voice_playing_f3");
}

TEST_F(AudioButtonTest, PlayAudioButtonCyclesItsSpeakerIcon) {
    const auto incoming = ui::make<PlayAudioButton>();
    incoming->setDirection_withFrame_WithFilePath(false, {0, 0, 80, 30}, voiceNote("note", 100));
    ASSERT_NE(incoming->staticIcon(), nullptr);
    // In a button of 80 by 30 this leaves 80 - 59 - 15 = 6 to the right of the icon, 7 above it
    // and 8 below.
    EXPECT_EQ(incoming->staticIcon()->frame(), (ui::Rect{59, 7, 15, 15}));
    EXPECT_EQ(audioButtonTestImage(incoming->staticIcon()->image()), "sms_voice");
    incoming->selfClicked();
    std::vector<std::string> icons;
    // Each step of 0.3 moves the icon on by one. The cycle begins with number 4 and wraps to 1, 2
    // and 3; the plain "sms_voice" is shown only at rest.
    for (int step = 0; step < 4; ++step) {
        advance(0.3);
        icons.push_back(audioButtonTestImage(incoming->staticIcon()->image()));
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"sms_voice_4", "sms_voice_1", "sms_voice_2", "sms_voice_3"}));
    ASSERT_TRUE(passUntil([&] { return !incoming->isAnimating(); }));
    EXPECT_EQ(audioButtonTestImage(incoming->staticIcon()->image()), "sms_voice");
    // An incoming button draws its speaker in the separate icon view and has no image of its own;
    // the outgoing one below is the other way round.
    EXPECT_EQ(incoming->image(ui::ControlState::Normal), nullptr);

    const auto outgoing = ui::make<PlayAudioButton>();
    // "x" names no file: setting the direction and look does not need one, and this button is
    // never tapped.
    outgoing->setDirection_withFrame_WithFilePath(true, {0, 0, 80, 30}, "x");
    EXPECT_EQ(audioButtonTestImage(outgoing->image(ui::ControlState::Normal)), "chat_out_voice_playing_f4");
    EXPECT_EQ(outgoing->staticIcon(), nullptr);
}

}  // namespace
}  // namespace lumesca
