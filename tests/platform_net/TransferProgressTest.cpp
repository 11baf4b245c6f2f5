/*
 * Checks how the byte counts of a transfer become progress reports, first by feeding counts
 * straight to the throttle, then by sending real requests to a loopback server. In the second part
 * a recording handler appends each report to a list in the fixture, and the tests wait on that
 * list before checking it as a whole.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackClientFixture.h"
#include "platform/net/TransferProgress.h"

namespace net {
namespace {

using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;

TEST(TransferProgressThrottleTest, ReportsStepsOfAFewPercentAndTheLastByte) {
    struct Case {
        const char* what;
        std::vector<TransferCounts> counts;
        std::vector<TransferProgress> reports;
    };
    // With 1000 bytes expected, 19 stays silent and 20 is reported. Then 30 is only 10 past that
    // report and waits, while 45 reports 25, counted from 20 and not from 30. Going from 999 to
    // 1000 is too small a step, yet it is reported because it completes the transfer.
    const std::vector<Case> cases{
        {"size not known yet", {{500, 0, 0, 0}}, {}},
        {"nothing moved", {{0, 1000, 0, 0}}, {}},
        {"below one step", {{19, 1000, 0, 0}}, {}},
        {"one step and more", {{20, 1000, 0, 0}, {30, 1000, 0, 0}, {45, 1000, 0, 0}},
         {{20, 20, 1000}, {25, 45, 1000}}},
        {"the last byte always", {{999, 1000, 0, 0}, {1000, 1000, 0, 0}}, {{999, 999, 1000}, {1, 1000, 1000}}},
        {"the same count twice", {{1000, 1000, 0, 0}, {1000, 1000, 0, 0}}, {{1000, 1000, 1000}}},
        {"upload counts ignored", {{0, 0, 1000, 1000}}, {}},
    };
    for (const Case& c : cases) {
        // A throttle remembers what it last reported, so each case needs a fresh one.
        TransferProgressThrottle throttle(TransferDirection::Download);
        std::vector<TransferProgress> reports;
        for (const TransferCounts& counts : c.counts) {
            if (const auto report = throttle.advance(counts)) {
                reports.push_back(*report);
            }
        }
        EXPECT_EQ(reports, c.reports) << c.what;
    }
    TransferProgressThrottle upload(TransferDirection::Upload);
    EXPECT_EQ(upload.advance({1000, 1000, 40, 100}), (TransferProgress{40, 40, 100})) << "the upload side";
}

class TransferProgressTest : public lumesca::test::LoopbackClientFixture {
  protected:
    // Records reports with the thread they ran on.
    ProgressHandler recorder() {
        // The flag can only fall: one report on another thread leaves it false whatever follows.
        return [this](const TransferProgress& progress) {
            reports.push_back(progress);
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
    }
    static void expectConsistent(const std::vector<TransferProgress>& reports, std::int64_t size) {
        ASSERT_FALSE(reports.empty());
        std::int64_t sum = 0;
        for (const TransferProgress& report : reports) {
            sum += report.bytes;
            EXPECT_EQ(report.totalBytes, sum) << "each report carries what moved since the one before";
            EXPECT_EQ(report.expectedBytes, reports.front().expectedBytes);
        }
        EXPECT_EQ(reports.back().totalBytes, reports.back().expectedBytes) << "the last byte is reported";
        // At least, not exactly, because a multipart body adds boundaries and part headers to the
        // file it carries.
        EXPECT_GE(reports.back().expectedBytes, size);
    }

    std::vector<TransferProgress> reports;
    bool onMainThread = true;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(TransferProgressTest, ADownloadReportsWhileTheBodyIsStillComing) {
    const std::string body(400000, 'v');
    std::mutex mutex;
    std::condition_variable changed;
    bool partSeen = false;
    server.on("GET", "/voice.opus", [&](const LoopbackRequest&) {
        LoopbackResponse response{.body = body, .contentType = "application/octet-stream"};
        // The reply pauses after 200000 of its 400000 bytes until the test has seen a report. The
        // time limit on the wait keeps a missing report from blocking the reply for good.
        response.holdAfter = body.size() / 2;
        response.midBody = [&] {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, lumesca::test::kRealTimeCeiling, [&] { return partSeen; });
        };
        return response;
    });
    bool finished = false;
    client.sendReportingProgress(HttpRequest::get(server.url("/voice.opus")), TransferDirection::Download,
                                 recorder(), [&](HttpResponse) { finished = true; });

    runUntil([&] { return !reports.empty(); });
    ASSERT_FALSE(reports.empty());
    EXPECT_LT(reports.back().totalBytes, static_cast<std::int64_t>(body.size())) << "heard before the end";
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the waiter's
        // check and its sleep.
        std::lock_guard lock(mutex);
        partSeen = true;
    }
    changed.notify_all();
    // Waits for the reply and the final report, in whichever order they come.
    runUntil([&] { return finished && !reports.empty() && reports.back().totalBytes == reports.back().expectedBytes; });
    expectConsistent(reports, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(reports.back().expectedBytes, static_cast<std::int64_t>(body.size()));
    EXPECT_TRUE(onMainThread);
}

TEST_F(TransferProgressTest, AnUploadReportsTheRequestBodyNotTheReply) {
    server.on("POST", "/upload", [](const LoopbackRequest&) {
        return LoopbackResponse{.body = std::string(100000, 'r'), .contentType = "application/json"};
    });
    const std::string file(300000, 'p');
    bool finished = false;
    client.sendReportingProgress(
        HttpRequest::postMultipart(server.url("/upload"), {MultipartPart::file("filedata", "a.jpg", "image/jpg", file)}),
        TransferDirection::Upload, recorder(), [&](HttpResponse) { finished = true; });
    runUntil([&] { return finished && !reports.empty() && reports.back().totalBytes == reports.back().expectedBytes; });
    expectConsistent(reports, static_cast<std::int64_t>(file.size()));
    // With the lower bound in expectConsistent this puts the total between 300000 and 301000, so
    // neither the 100000 bytes of the reply nor the two sizes added up could pass.
    EXPECT_LT(reports.back().expectedBytes, 300000 + 1000) << "the multipart body, not the reply";
    EXPECT_TRUE(onMainThread);
}

}  // namespace
}  // namespace net
