/*
 * Drives the kit's HTTP manager against servers on the local machine and checks retries,
 * cancelling, uploads and downloads. A request runs over a real socket, while its outcome is taken
 * in on the send-file queue, whose retry delay follows the test's manual clock. The tests
 * therefore wait in real time until an attempt has been taken in, then advance the clock to
 * release the next one. Results reach the test through a recorder of finish callbacks, polled
 * while the main loop runs.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <regex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HalyardFixture.h"
#include "halyard/IMLog.h"
#include "halyard/IMLogFiles.h"
#include "halyard/MQHttpRquestManager.h"
#include "halyard/VYImKit.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "support/LoopbackChatServer.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

using halyard::MQHttpRquestManager;
using halyard::MQHttpRequsetPtr;

// What finish callbacks received: a reply's dump, or "none".
class FinishRecorder {
  public:
    MQHttpRquestManager::Finish callback() {
        // The callback captures the recorder itself, so the recorder must outlive any request that
        // can still finish. The reply is turned into text at once, and no pointer to it is kept.
        return [this](const std::string& url, const nlohmann::json* reply) {
            std::lock_guard lock(mutex_);
            urls_.push_back(url);
            replies_.push_back(reply ? reply->dump() : "none");
        };
    }
    std::vector<std::string> replies() const {
        std::lock_guard lock(mutex_);
        return replies_;
    }
    std::vector<std::string> urls() const {
        std::lock_guard lock(mutex_);
        return urls_;
    }

  private:
    mutable std::mutex mutex_;  // guards the two records
    std::vector<std::string> urls_;
    std::vector<std::string> replies_;
};

class MQHttpRquestManagerTest : public HalyardFixture {
  protected:
    std::string timeUrl() const { return "http://" + server.hostAndPort() + "/ClientAPI/gettime"; }

    // Attempts whose outcome the send-file queue has taken in.
    static std::int32_t attemptsTaken(const MQHttpRequsetPtr& request) {
        std::int32_t count = 0;
        // The count is read on the queue that handles the attempts, which keeps the read from
        // racing with a change to it.
        halyard::VYImKit::sendFileDispatchQueue().sync([&] { count = request->retryCount; });
        return count;
    }
    static bool waitForAttempts(const MQHttpRequsetPtr& request, std::int32_t count) {
        // The main loop keeps running during the wait, so work posted to it is not held up. The
        // comparison is "at least", since a further attempt may be counted between two polls.
        return runMainLoopUntil([&] { return attemptsTaken(request) >= count; });
    }
    // Moves the process clock and lets the send-file queue run what fell due.
    void tick(double seconds) {
        clock().advance(seconds);
        settleQueue(halyard::VYImKit::sendFileDispatchQueue());
    }

    LoopbackChatServer server;
    FinishRecorder finished;
    MQHttpRquestManager& manager = MQHttpRquestManager::getInstance();
};

TEST_F(MQHttpRquestManagerTest, AFailedAttemptIsTriedAgainOneSecondLaterAndFinishesOnceWithTheReply) {
    // The scripted answers are used up in order: the first attempt gets the 500, the second gets
    // the JSON.
    server.script(LoopbackChatServer::kTime,
                  {ChatServerReply::httpError(500), ChatServerReply::json({{"time", 42}})});
    auto request = manager.doRequestRawHttp_maxRetryCount_postData_finish_progress(timeUrl(), 3, {{"a", "1"}},
                                                                                  finished.callback(), nullptr);
    // The failure must be taken in before the clock moves, because the second of delay counts from
    // there. Advancing earlier would start the delay at a later time, and the two ticks of 0.9 and
    // 0.1 would no longer add up to it.
    ASSERT_TRUE(waitForAttempts(request, 1));
    tick(0.9);
    EXPECT_EQ(server.callCount(LoopbackChatServer::kTime), 1u) << "no retry before a second has passed";
    tick(0.1);
    ASSERT_TRUE(runMainLoopUntil([&] { return !finished.replies().empty(); }));
    EXPECT_EQ(finished.replies(), std::vector<std::string>{R"({"time":42})"});
    EXPECT_EQ(finished.urls(), std::vector<std::string>{timeUrl()});
    const auto calls = server.calls(LoopbackChatServer::kTime);
    // The size is asserted, not just expected, because calls[1] is read next.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].field("a"), "1") << "the retry sends the same form";
}

TEST_F(MQHttpRquestManagerTest, RepliesTheClientCannotReadCountAsFailedAttempts) {
    // A non-JSON content type, a body that is no JSON, a hang-up: three failures, one finish without reply.
    server.script(LoopbackChatServer::kTime, {ChatServerReply::text(R"({"time":1})", "text/plain"),
                                              ChatServerReply::text("<html>", "text/html"), ChatServerReply::silence()});
    auto request = manager.doRequestRawHttp_maxRetryCount_postData_finish_progress(timeUrl(), 3, {},
                                                                                  finished.callback(), nullptr);
    for (std::int32_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForAttempts(request, attempt));
        // After attempts 1 and 2 this second releases the next attempt. After the third nothing is
        // left to release, and the later tick of five seconds shows that no fourth one follows.
        tick(1.0);
    }
    ASSERT_TRUE(runMainLoopUntil([&] { return !finished.replies().empty(); }));
    tick(5.0);
    EXPECT_EQ(finished.replies(), std::vector<std::string>{"none"});
    EXPECT_EQ(server.callCount(LoopbackChatServer::kTime), 3u);
}

TEST_F(MQHttpRquestManagerTest, AttemptsAllowedBoundTheRetries) {
    // The number given bounds the attempts, not the repeats after the first: 3 gave three calls
    // above, 1 gives one, and 0 still makes the first call.
    for (const std::int32_t allowed : {0, 1}) {
        // A recorder for each pass, and the call count taken before the request, keep the second
        // pass from counting what the first one did.
        FinishRecorder recorder;
        server.script(LoopbackChatServer::kTime, {ChatServerReply::httpError(503)});
        const std::size_t before = server.callCount(LoopbackChatServer::kTime);
        manager.doRequestRawHttp_maxRetryCount_postData_finish_progress(timeUrl(), allowed, {}, recorder.callback(),
                                                                        nullptr);
        ASSERT_TRUE(runMainLoopUntil([&] { return !recorder.replies().empty(); })) << allowed;
        tick(3.0);
        EXPECT_EQ(recorder.replies(), std::vector<std::string>{"none"}) << allowed;
        EXPECT_EQ(server.callCount(LoopbackChatServer::kTime) - before, 1u) << allowed;
    }
}

TEST_F(MQHttpRquestManagerTest, WithoutALimitAFailingPostIsRetriedUntilCancelledAndNeverFinishes) {
    // Ten failures are scripted though six are used, so the server does not run out of failing
    // answers during the test.
    server.script(LoopbackChatServer::kTime, std::vector<ChatServerReply>(10, ChatServerReply::httpError(500)));
    auto request = manager.doRequestRawHttp_maxRetryCount_postData_finish_progress(
        timeUrl(), halyard::MQHttpRequset::kUnlimitedRetries, {}, finished.callback(), nullptr);
    // One attempt goes out at once and each of the five ticks releases another, which makes the
    // six calls awaited below.
    for (std::int32_t attempt = 1; attempt <= 5; ++attempt) {
        ASSERT_TRUE(waitForAttempts(request, attempt));
        tick(1.0);
    }
    ASSERT_TRUE(server.waitForCalls(LoopbackChatServer::kTime, 6));
    // The sixth failure must be taken in before the cancel, so that what gets cancelled is a
    // request waiting for its retry. The five seconds that follow would otherwise release a
    // seventh call.
    ASSERT_TRUE(waitForAttempts(request, 6));
    manager.cancelRequestByToken(request);
    tick(5.0);
    settleQueue(halyard::VYImKit::sendFileDispatchQueue());
    EXPECT_EQ(server.callCount(LoopbackChatServer::kTime), 6u);
    EXPECT_TRUE(finished.replies().empty());
}

TEST_F(MQHttpRquestManagerTest, ACancelledRequestNeverFinishesAndLetsGoOfItsFields) {
    // The server takes the upload but keeps its answer until releaseHeld, so the cancel lands
    // while the request is still under way.
    server.script(LoopbackChatServer::kTime, {ChatServerReply::json({{"time", 1}}).heldBack()});
    auto request = manager.doUploadFile_data_params_filename_finish_progress(timeUrl(), "bytes", {}, "a.jpg",
                                                                            finished.callback(), nullptr);
    ASSERT_TRUE(server.waitForCalls(LoopbackChatServer::kTime, 1));
    manager.cancelRequestByToken(request);
    manager.cancelRequestByToken(nullptr);  // no request: ignored
    server.releaseHeld();
    // The clock and the main loop both get a turn after the release, so a late finish or a retry
    // would have had its chance before the test looks for one.
    tick(5.0);
    runPending();
    EXPECT_TRUE(finished.replies().empty());
    // The fields are read on the send-file queue. A cancelled request keeps its flag but gives up
    // its URL, its file bytes and its manager, even while the caller still holds the request.
    halyard::VYImKit::sendFileDispatchQueue().sync([&] {
        EXPECT_TRUE(request->cancelled);
        EXPECT_TRUE(request->url.empty());
        EXPECT_FALSE(request->fileToUpload);
        EXPECT_FALSE(request->realManager);
    });
}

TEST_F(MQHttpRquestManagerTest, AnUploadSendsTheFormAndOneJpegFilePartNamedFiledata) {
    // The contents hold a zero byte, so the length 12 is given explicitly; built from the literal
    // alone, the string would end after six bytes. The same length is used for the comparison
    // below.
    manager.doUploadFile_data_params_filename_finish_progress(
        "http://" + server.hostAndPort() + "/ClientAPI/uploadfile", std::string("\xFF\xD8jpeg\0bytes", 12),
        {{"randomfile", "1"}, {"fromid", "4711"}}, "pic.jpg", finished.callback(), nullptr);
    ASSERT_TRUE(runMainLoopUntil([&] { return !finished.replies().empty(); }));
    EXPECT_EQ(finished.replies(), std::vector<std::string>{R"({"result":"upload/1.jpg"})"});
    const auto calls = server.calls(LoopbackChatServer::kUpload);
    ASSERT_EQ(calls.size(), 1u);
    const LoopbackPart* file = calls[0].part("filedata");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "pic.jpg");
    EXPECT_EQ(file->contentType, "image/jpg");
    EXPECT_EQ(file->content, std::string("\xFF\xD8jpeg\0bytes", 12));
    EXPECT_EQ(partContent(calls[0], "randomfile"), "1");
    EXPECT_EQ(partContent(calls[0], "fromid"), "4711");
}

TEST_F(MQHttpRquestManagerTest, AnUploadReportsItsProgressOnTheMainLoopAsTheBytesGo) {
    const std::string picture(300000, 'p');
    std::vector<float> progress;
    bool onMainLoop = true;
    manager.doUploadFile_data_params_filename_finish_progress(
        "http://" + server.hostAndPort() + "/ClientAPI/uploadfile", picture, {{"randomfile", "1"}}, "pic.jpg",
        finished.callback(), [&](float fraction) {
            // Once a report has come from elsewhere the flag stays false, so one stray call is
            // enough to fail the test.
            onMainLoop = onMainLoop && os::RunLoop::main().isCurrent();
            progress.push_back(fraction);
        });
    ASSERT_TRUE(runMainLoopUntil([&] { return !progress.empty() && progress.back() == 1.0f; }));
    ASSERT_TRUE(runMainLoopUntil([&] { return !finished.replies().empty(); }));
    EXPECT_TRUE(onMainLoop);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    halyard::IMLogFlush();
    const std::string log = os::readFile(halyard::IMLogFiles::fileOfRun(home() / "Documents", 0)).value_or("");
    // This report's bytes, the bytes so far and the bytes expected: the multipart body, a little more than
    // the picture.
    const std::regex report(R"((\d+) = (\d+) = (\d+)\n)");
    // The matches hold iterators into the log string, so that string must stay alive and unchanged
    // while they are read.
    std::vector<std::smatch> reports;
    for (auto found = std::sregex_iterator(log.begin(), log.end(), report); found != std::sregex_iterator(); ++found) {
        reports.push_back(*found);
    }
    // One log line belongs to one progress callback, so the two counts must agree.
    ASSERT_EQ(reports.size(), progress.size()) << log;
    const std::smatch& last = reports.back();
    EXPECT_EQ(last[2], last[3]) << "the last report has moved every byte";
    EXPECT_GT(std::stoll(last[3]), static_cast<long long>(picture.size()));
}

TEST_F(MQHttpRquestManagerTest, AFailedDownloadIsFetchedAgainAndReplacesTheFile) {
    LoopbackServer files;
    // The count is atomic because the handler may run on another thread than the test that reads
    // it.
    std::atomic<int> gets{0};
    files.on("GET", "/voice.opus", [&gets](const LoopbackRequest&) {
        LoopbackResponse response;
        if (++gets == 1) {
            response.status = 500;
        } else {
            response.body = "new contents";
            response.contentType = "application/octet-stream";
        }
        return response;
    });
    const std::filesystem::path target = os::Sandbox::documents() / "voice.opus";
    // The old file is longer than the new contents, so writing over it without cutting it off
    // would leave a tail that the last check would find.
    ASSERT_TRUE(os::writeFileAtomically(target, "old contents that are longer"));
    auto request = manager.doDownloadFile_filename_finish_progress(files.url("/voice.opus"), target,
                                                                  finished.callback(), nullptr);
    ASSERT_TRUE(waitForAttempts(request, 1));
    tick(1.0);
    ASSERT_TRUE(runMainLoopUntil([&] { return !finished.replies().empty(); }));
    EXPECT_EQ(gets.load(), 2) << "the retry is a download again";
    // A finished download reports an empty binary value rather than no reply, which tells it apart
    // from the "none" of a failure.
    EXPECT_EQ(finished.replies(), std::vector<std::string>{nlohmann::json::binary({}).dump()});
    EXPECT_EQ(os::readFile(target), "new contents");
}

}  // namespace
}  // namespace lumesca::test
