/*
 * Checks how the feed fetches, stores and plays the voice of a post. Each test writes a short
 * voice note, serves its bytes under the path the post names, opens a feed showing that post and
 * taps the row's audio button. What was played is judged by how many bytes reached the shared
 * audio output, which differs between notes of different length. Gates and a failure flag in the
 * server's handlers decide when a download arrives and whether it succeeds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/LocalImageHelper.h"
#include "media/AudioButton.h"
#include "media/PlayerManager.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/AvState.h"
#include "support/VoiceNoteWriting.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The bytes the player sends to the loudspeaker for each 20 ms frame of a voice note.
constexpr std::size_t kFeedVoiceBytesPerFrame = 320;

// A served voice: its note's bytes, and how long it plays.
struct FeedVoice {
    std::string path;  // as a post names it, under the terminal host's shared files
    std::size_t frames = 0;
    std::string bytes;
};

// The helpers build on one another: voice() makes the note, serve() offers it, voicePost() names
// it in a post, openFeedWith() shows that post and playToTheEnd() measures the playback.
class ClassFeedVoiceTest : public test::ClassFeedFixture {
  protected:
    void TearDown() override {
        // The player is shared by the whole process, so it is stopped before the base class takes
        // down the screens whose button it may still be animating.
        PlayerManager::sharedManager().stopPlaying();
        ClassFeedFixture::TearDown();
    }

    static FeedVoice voice(const std::string& name, std::size_t frames) {
        const auto file = os::Sandbox::tmp() / name;
        // A frame holds 160 samples, 20 ms at 8 kHz. A note of 20 frames therefore has 3,200
        // samples and, at 320 bytes a frame, puts 6,400 bytes into the output.
        EXPECT_TRUE(test::writeVoiceNote(file, av::speechLikeSignal(frames * 160)));
        std::ifstream in(file, std::ios::binary);
        // The empty braces are the end iterator, so the file is read whole. If it could not be
        // opened the string is empty, and the expectation above has already reported the failed
        // writing.
        return {"voice/" + name, frames, std::string(std::istreambuf_iterator<char>(in), {})};
    }
    static nlohmann::json voicePost(const std::string& id, const FeedVoice& voice) {
        // Starts from an ordinary post and changes just two fields: the content becomes the
        // voice's path, and the content type becomes 3 in place of 1.
        auto post = postJson(id);
        post["content"] = voice.path;
        post["content_type"] = 3;
        return post;
    }
    static std::string servedPath(const FeedVoice& voice) { return "/Tarnwell_share/" + voice.path; }
    void serve(const FeedVoice& voice, std::shared_ptr<test::ReplyGate> gate = nullptr) {
        // The handler owns a copy of the bytes and a share of the gate, so both outlive the test's
        // local variables. A null gate lets the reply go at once; otherwise it waits until the
        // test opens the gate.
        servers.gateway.onPath(servedPath(voice), [bytes = voice.bytes, gate](const test::ServerCall&) {
            auto reply = test::ServerReply::rawText(bytes, "audio/ogg");
            reply.gate = gate;
            return reply;
        });
    }
    std::size_t downloadsOf(const FeedVoice& voice) const {
        std::size_t count = 0;
        for (const auto& call : servers.gateway.calls()) {
            // Counts requests, not successes: a download answered with an error is included.
            count += call.request.path == servedPath(voice) ? 1 : 0;
        }
        return count;
    }

    // The feed on its first tab showing these posts, done with its opening.
    std::shared_ptr<MainClassSpaceViewController> openFeedWith(const nlohmann::json& posts) {
        // The list reply must be in place before the feed opens, since opening asks for it. The
        // wait for every reply then covers the other commands of the opening, so none is still
        // under way when a test begins to tap.
        answer("getClassSpaceListnew", {{"ret", "0"}, {"list", posts}});
        auto feed = openFeed(0);
        EXPECT_TRUE(waitUntil([&] { return feed->posts().size() == posts.size(); }));
        EXPECT_TRUE(waitForEveryReply());
        return feed;
    }
    static std::shared_ptr<AudioButton> voiceButtonOfRow(const MainClassSpaceViewController& feed, int row) {
        // Gives null when the row has no cell of this class, which callers check before they tap.
        const auto cell =
            std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed.tableView()->cellForRow({0, row}));
        return cell ? cell->audioBtn : nullptr;
    }
    // Taps the button and lets the voice play to its end; the bytes it sent to the loudspeaker.
    std::size_t playToTheEnd(const std::shared_ptr<AudioButton>& button) {
        // The output keeps adding up over the whole test, so the result is the growth since this
        // point. The button may start to animate late, when the voice still has to be downloaded,
        // hence the separate wait for the start before the wait for the end.
        const std::size_t before = av::AudioOutput::shared().bytesPlayed().size();
        EXPECT_TRUE(driver->tap(button));
        EXPECT_TRUE(waitUntil([&] { return button->isAnimating(); }));
        EXPECT_TRUE(test::advanceMainLoopUntil([&] { return !button->isAnimating(); }, 0.05));
        return av::AudioOutput::shared().bytesPlayed().size() - before;
    }
    static std::size_t storedFileCount() {
        std::error_code error;
        std::size_t count = 0;
        // The error code overloads do not throw. A folder that does not exist yet sets the error,
        // the loop is never entered and the count is 0.
        for (auto it = std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath(), error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            ++count;
        }
        return count;
    }

    test::ScopedAvState avState_;
};

// Guards against a reused row keeping the voice of the post it showed before. The notes have 20
// and 45 frames, so the wrong voice would give 6,400 bytes where 14,400 are expected.
TEST_F(ClassFeedVoiceTest, ARowRedrawnForAnotherPostPlaysThatPostsVoice) {
    const FeedVoice first = voice("a.spx", 20);
    const FeedVoice second = voice("b.spx", 45);
    serve(first);
    // The second voice comes only once the row showing it has been tapped.
    const auto held = std::make_shared<test::ReplyGate>();
    serve(second, held);
    auto feed = openFeedWith(nlohmann::json::array({voicePost("1", first)}));
    const auto button = voiceButtonOfRow(*feed, 0);
    ASSERT_TRUE(button);
    ASSERT_EQ(playToTheEnd(button), first.frames * kFeedVoiceBytesPerFrame);

    answer("getClassSpaceListnew", {{"ret", "0"}, {"list", nlohmann::json::array({voicePost("2", second)})}});
    feed->tableView()->_header()->beginRefreshing();
    // The feed already had one post before the refresh, so the id is what shows that the new list
    // is in. Waiting for every reply is no option here, as the second voice's reply may be asked
    // for already and is held back.
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 1 && feed->posts().front()->strId == "2"; }));
    ASSERT_EQ(voiceButtonOfRow(*feed, 0), button) << "the same row, drawn for the other post";

    const std::size_t before = av::AudioOutput::shared().bytesPlayed().size();
    ASSERT_TRUE(driver->tap(button));
    EXPECT_FALSE(button->isAnimating()) << "nothing plays before the tapped post's voice is there";
    held->open();
    ASSERT_TRUE(waitUntil([&] { return button->isAnimating(); }));
    ASSERT_TRUE(test::advanceMainLoopUntil([&] { return !button->isAnimating(); }, 0.05));
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size() - before,
              second.frames * kFeedVoiceBytesPerFrame);
}

TEST_F(ClassFeedVoiceTest, ATapAfterAFailedDownloadFetchesThePostsVoiceAgain) {
    const FeedVoice served = voice("a.spx", 20);
    // The flag is atomic because the test changes it on the main thread while a server thread
    // reads it, and shared because the handler keeps its own hold on it.
    const auto failing = std::make_shared<std::atomic<bool>>(true);
    servers.gateway.onPath(servedPath(served), [failing, bytes = served.bytes](const test::ServerCall&) {
        return *failing ? test::ServerReply::httpError(500) : test::ServerReply::rawText(bytes, "audio/ogg");
    });
    auto feed = openFeedWith(nlohmann::json::array({voicePost("1", served)}));
    const auto button = voiceButtonOfRow(*feed, 0);
    ASSERT_TRUE(button);

    ASSERT_TRUE(driver->tap(button));
    // At least one request is awaited, not exactly one, so the test does not depend on whether
    // drawing the row already asked for the voice.
    ASSERT_TRUE(waitUntil([&] { return downloadsOf(served) >= 1; }));
    ASSERT_TRUE(waitForEveryReply());
    driver->runPending();
    EXPECT_FALSE(button->isAnimating()) << "a failed download plays nothing";

    *failing = false;
    // The handler reads the flag on each request, so the same path now serves the note; the
    // failure must not have been stored as if it were the voice.
    EXPECT_EQ(playToTheEnd(button), served.frames * kFeedVoiceBytesPerFrame);
}

// The feed draws its rows on every visit and for every height it asks: a voice is stored once, under its
// address, and played from there from then on.
TEST_F(ClassFeedVoiceTest, AVoiceIsStoredOnceHoweverOftenItsRowIsDrawn) {
    const FeedVoice served = voice("a.spx", 20);
    serve(served);
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        auto feed = openFeedWith(nlohmann::json::array({voicePost("1", served)}));
        feed->tableView()->reloadData();
        const auto button = voiceButtonOfRow(*feed, 0);
        ASSERT_TRUE(button);
        EXPECT_EQ(playToTheEnd(button), served.frames * kFeedVoiceBytesPerFrame);
        navigation->popViewController(false);
        driver->runPending();
        // A needless second download would still be under way here; waiting lets it finish, so
        // that the counts after the loop include it.
        ASSERT_TRUE(waitForEveryReply());
    }
    EXPECT_EQ(storedFileCount(), 1u);
    EXPECT_EQ(downloadsOf(served), 1u);
}

}  // namespace
}  // namespace lumesca
