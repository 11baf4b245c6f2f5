/*
 * Tests downloads that can pause and continue from the bytes already on disk. Data goes to a
 * partial file, which takes the target's name only once the reply is whole. One fixture talks to a
 * loopback server whose handlers run on server threads and can be held by a gate; the others
 * answer from memory. Progress and outcomes arrive on the main loop, so a test turns it until the
 * report it needs has come and then looks at the files.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/net/ResumableDownload.h"
#include "platform/os/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace net {
namespace {

using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;

// The i / 7 term makes the pattern repeat only every 1757 bytes (7 * 251). Half of the test
// document is 307208 bytes, which is no multiple of that, so a second half taken from the wrong
// offset does not match.
std::string resumableSample(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 7) % 251);
    }
    return bytes;
}

// A file that cannot be opened reads as an empty string, so tests check separately whether a file
// exists.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// caller goes on. Existing contents are replaced.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Holds a server thread until the test lets it go (or the ceiling passes).
class ResumableGate {
  public:
    void open() {
        {
            // Setting the flag under the lock keeps a waiter from missing the notification between
            // its check and its sleep. The gate never closes again, so later waits return at once.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        // The result is ignored: after the ceiling the server thread goes on as if the gate had
        // been opened, so a failed test cannot block it for ever.
        opened_.wait_for(lock, lumesca::test::kRealTimeCeiling, [this] { return open_; });
    }

  private:
    std::mutex mutex_;  // guards open_
    std::condition_variable opened_;
    bool open_ = false;
};

// What the download reported, as seen on the main loop.
struct Reports {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::vector<HttpResponse> outcomes;

    // The callbacks hold this object's address, so it must stay in place and outlive the download
    // that calls them.
    ResumableDownload::Progress onProgress() {
        return [this](std::uint64_t read, std::uint64_t expected) { progress.emplace_back(read, expected); };
    }
    ResumableDownload::Outcome onOutcome() {
        return [this](const HttpResponse& response) { outcomes.push_back(response); };
    }
    // Zero before the first report, so a wait for a byte count can start right after the download
    // does.
    std::uint64_t lastRead() const { return progress.empty() ? 0 : progress.back().first; }
};

class ResumableDownloadWireTest : public ::testing::Test {
  protected:
    void SetUp() override { os::RunLoop::main().discardAll(); }
    void TearDown() override {
        // A test that fails early may leave a server thread waiting in the gate. Opening it here
        // releases that thread before the server member is destroyed.
        gate->open();
        os::RunLoop::main().discardAll();
    }

    static bool waitFor(const std::function<bool()>& done) { return lumesca::test::runMainLoopUntil(done); }

    std::vector<std::optional<std::string>> rangesAsked() const {
        // Handlers append on a server thread, so the list is copied under the lock.
        std::lock_guard lock(mutex);
        return ranges;
    }

    const std::string document = resumableSample(600 * 1024 + 17);
    // Shared, because the closure in a held reply keeps its own reference while a server thread
    // waits on it.
    std::shared_ptr<ResumableGate> gate = std::make_shared<ResumableGate>();
    mutable std::mutex mutex;  // guards ranges
    std::vector<std::optional<std::string>> ranges;
    lumesca::test::ScratchDirectory folder;
    lumesca::test::LoopbackServer server;
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>();
};

TEST_F(ResumableDownloadWireTest, PausedAtHalfResumesWithARangeAndEndsByteForByte) {
    const std::size_t half = document.size() / 2;
    server.on("GET", "/doc.pdf", [&](const LoopbackRequest& request) {
        const auto range = request.header("Range");
        {
            std::lock_guard lock(mutex);
            ranges.push_back(range);
        }
        LoopbackResponse response{.body = document, .contentType = "application/pdf"};
        // Only the first request comes without a Range and is held after half the body; the
        // resumed one runs straight through. Returning true from midBody lets the rest of the body
        // follow.
        if (!range) {
            response.holdAfter = half;
            response.midBody = [gate = gate] {
                gate->wait();
                return true;
            };
        }
        return response;
    });
    const auto target = folder / "doc.pdf";
    writeFile(target, "an older, longer file that a fresh download replaces entirely ......");
    Reports reports;
    const auto download = ResumableDownload::start(client, server.url("/doc.pdf"), target,
                                                   ResumableDownload::Start::Fresh, reports.onProgress(),
                                                   reports.onOutcome());
    // The server stops at exactly half, so the count cannot run past it and the pause falls at a
    // known offset.
    ASSERT_TRUE(waitFor([&] { return reports.lastRead() == half; }));
    EXPECT_EQ(reports.progress.back().second, document.size());

    download->pause();
    EXPECT_TRUE(download->isPaused());
    // No loop turn lies between the pause and this check: the bytes already reported must be in
    // the partial file when pause returns.
    EXPECT_EQ(std::filesystem::file_size(ResumableDownload::partialFile(target)), half);
    EXPECT_EQ(contentsOf(target), "an older, longer file that a fresh download replaces entirely ......")
        << "half a document never takes the final name";
    // Opened only after the pause; earlier, the first transfer could have carried on to the end.
    gate->open();
    download->resume();
    ASSERT_TRUE(waitFor([&] { return !reports.outcomes.empty(); }));

    // The exchange broken off by the pause must not report an outcome of its own.
    EXPECT_EQ(reports.outcomes.size(), 1u);
    EXPECT_TRUE(reports.outcomes.front().succeeded());
    EXPECT_EQ(reports.outcomes.front().downloadedFile, target);
    EXPECT_EQ(contentsOf(target), document);
    EXPECT_FALSE(std::filesystem::exists(ResumableDownload::partialFile(target)));
    // The resumed request starts at the first missing byte: with bytes 0 to 307207 on disk it asks
    // for "bytes=307208-".
    EXPECT_EQ(rangesAsked(), (std::vector<std::optional<std::string>>{
                                 std::nullopt, "bytes=" + std::to_string(half) + "-"}));
    // Progress counts the whole file, so after resuming it goes on from half instead of starting
    // again at zero. Equal neighbours are allowed.
    for (std::size_t i = 1; i < reports.progress.size(); ++i) {
        EXPECT_LE(reports.progress[i - 1].first, reports.progress[i].first);
    }
    const std::pair<std::uint64_t, std::uint64_t> whole{document.size(), document.size()};
    EXPECT_EQ(reports.progress.back(), whole);
    EXPECT_TRUE(download->isFinished());
}

TEST_F(ResumableDownloadWireTest, ACutTransferEndsOnceWithAnErrorAfterTheFileIsClosed) {
    server.on("GET", "/doc.pdf", [&](const LoopbackRequest&) {
        // Returning false from midBody cuts the transfer after 1000 of the document's 614417
        // bytes.
        return LoopbackResponse{.body = document, .contentType = "application/pdf", .holdAfter = 1000,
                                .midBody = [] { return false; }};
    });
    const auto target = folder / "doc.pdf";
    Reports reports;
    const auto download = ResumableDownload::start(client, server.url("/doc.pdf"), target,
                                                   ResumableDownload::Start::Fresh, reports.onProgress(),
                                                   reports.onOutcome());
    ASSERT_TRUE(waitFor([&] { return !reports.outcomes.empty(); }));
    EXPECT_FALSE(reports.outcomes.front().succeeded());
    EXPECT_FALSE(std::filesystem::exists(target)) << "a cut transfer leaves no half file under the final name";
    // Closed: the partial file can go at once, and nothing writes to it afterwards.
    const auto partial = ResumableDownload::partialFile(target);
    // The bytes that did arrive are kept, so a later start could continue from 1000.
    EXPECT_EQ(std::filesystem::file_size(partial), 1000u);
    std::filesystem::remove(partial);
    os::RunLoop::main().runPending();
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(reports.outcomes.size(), 1u);
}

// Replies to "Range: bytes=10-" for a file of 10 bytes, answered in memory.
class ResumableDownloadReplyTest : public ::testing::Test {
  protected:
    void SetUp() override { os::RunLoop::main().discardAll(); }
    void TearDown() override { os::RunLoop::main().discardAll(); }

    lumesca::test::ScratchDirectory folder;
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
};

TEST_F(ResumableDownloadReplyTest, TheReplyDecidesWhetherTheFileIsContinuedRewrittenOrKept) {
    struct Case {
        const char* name;
        int status;
        HttpHeaders headers;
        std::string body;
        const char* fileAfter;
        bool succeeded;
    };
    // Ten bytes on disk make the next missing offset 10, which gives the Range the handler
    // expects.
    const std::string start = "0123456789";
    // A 206 that starts at 10 is appended, 10 + 5 bytes making the stated total of 15. A 200
    // carries the whole file and replaces the old ten bytes. A 206 that starts at 4 does not fit
    // the offset asked for, and an error page is not file content, so both leave the ten bytes
    // untouched.
    const Case cases[] = {
        {"206 continues", 206, HttpHeaders{{"Content-Range", "bytes 10-14/15"}}, "abcde", "0123456789abcde", true},
        {"200 rewrites", 200, HttpHeaders{}, "whole", "whole", true},
        {"206 of another range", 206, HttpHeaders{{"Content-Range", "bytes 4-8/15"}}, "abcde", "0123456789", false},
        {"an error page", 404, HttpHeaders{}, "<html>not here</html>", "0123456789", false},
    };
    for (const auto& testCase : cases) {
        const auto target = folder / "doc.txt";
        const auto partial = ResumableDownload::partialFile(target);
        // Successful cases leave a target behind and use up the partial file, so both are put back
        // to the same starting state. Removing a file that is not there is no error.
        std::filesystem::remove(target);
        writeFile(partial, start);
        // The handler refers to this turn's case; the next turn replaces it before sending another
        // request.
        transport->setHandler([&](const HttpRequest& request) -> std::optional<HttpResponse> {
            EXPECT_EQ(request.headers.get("Range"), "bytes=10-") << testCase.name;
            HttpResponse response;
            response.status = testCase.status;
            response.headers = testCase.headers;
            response.body = testCase.body;
            return response;
        });
        Reports reports;
        const auto download = ResumableDownload::start(client, "http://library.example/doc", target,
                                                       ResumableDownload::Start::FromFileLength,
                                                       reports.onProgress(), reports.onOutcome());
        ASSERT_TRUE(lumesca::test::runMainLoopUntil([&] { return !reports.outcomes.empty(); })) << testCase.name;
        EXPECT_EQ(reports.outcomes.front().succeeded(), testCase.succeeded) << testCase.name;
        // Only a whole reply gives the file its name; otherwise the partial file stays to be continued.
        EXPECT_EQ(contentsOf(testCase.succeeded ? target : partial), testCase.fileAfter) << testCase.name;
        EXPECT_EQ(std::filesystem::exists(target), testCase.succeeded) << testCase.name;
        EXPECT_EQ(std::filesystem::exists(partial), !testCase.succeeded) << testCase.name;
    }
}

// A reply whose last byte is in while its end is late.
class ResumableDownloadLastByteTest : public ResumableDownloadReplyTest {
  protected:
    void SetUp() override {
        // The base clears the loop first; the handler set afterwards holds every request until the
        // test feeds or ends it.
        ResumableDownloadReplyTest::SetUp();
        transport->setHandler([](const HttpRequest&) { return std::nullopt; });
    }
    std::shared_ptr<ResumableDownload> startHeld() {
        auto download = ResumableDownload::start(client, "http://library.example/doc", target,
                                                 ResumableDownload::Start::Fresh, reports.onProgress(),
                                                 reports.onOutcome());
        // Returns only when the transport holds the request, so that streamHeld has one to feed.
        EXPECT_TRUE(lumesca::test::runMainLoopUntil([&] { return transport->heldCount() == 1; }));
        return download;
    }
    // Delivers headers and bytes without ending the exchange. The declared length against the
    // body's size decides whether anything is still missing. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void stream(const std::string& declaredLength, const std::string& body) {
        HttpResponse head;
        head.status = 200;
        head.headers = HttpHeaders{{"Content-Length", declaredLength}};
        head.body = body;
        ASSERT_TRUE(transport->streamHeld(head));
        ASSERT_TRUE(lumesca::test::runMainLoopUntil([&] { return reports.lastRead() == body.size(); }));
    }

    // Built from the base class's folder, which is constructed before this member.
    const std::filesystem::path target = folder / "doc.txt";
    Reports reports;
};

TEST_F(ResumableDownloadLastByteTest, EveryDeclaredByteInEndsTheTransferAndTheLateEndIsIgnored) {
    const auto download = startHeld();
    stream("10", "0123456789");
    // Ten bytes declared and ten read: the call finishes the file itself, without waiting for the
    // transport to end the reply.
    ASSERT_TRUE(download->finishAtLastByte());
    EXPECT_TRUE(download->isFinished());
    EXPECT_EQ(contentsOf(target), "0123456789");
    EXPECT_FALSE(std::filesystem::exists(ResumableDownload::partialFile(target)));
    EXPECT_EQ(transport->heldCount(), 0u) << "the request still open is cancelled";
    // Gives a late completion of the cancelled request its chance to arrive before checking that
    // none was reported.
    os::RunLoop::main().runPending();
    EXPECT_TRUE(reports.outcomes.empty()) << "the caller reports the outcome itself";
    EXPECT_FALSE(download->finishAtLastByte());
}

TEST_F(ResumableDownloadLastByteTest, MissingBytesOrAPauseKeepTheTransferAsItWas) {
    auto download = startHeld();
    stream("20", "0123456789");
    EXPECT_FALSE(download->finishAtLastByte()) << "ten bytes are still to come";
    EXPECT_FALSE(std::filesystem::exists(target));
    // The refused call changed nothing, so the broken end still reaches the caller as an ordinary
    // failed outcome.
    ASSERT_TRUE(transport->endHeld(HttpResponse::failure(HttpErrorKind::Connection, "cut")));
    ASSERT_TRUE(lumesca::test::runMainLoopUntil([&] { return !reports.outcomes.empty(); }));
    EXPECT_FALSE(reports.outcomes.front().succeeded());

    // Clears the reports in place, since callbacks hold their address. Without this the old count
    // of ten would satisfy the wait in stream() before the new bytes had arrived.
    reports = {};
    download = startHeld();
    stream("10", "0123456789");
    // All ten declared bytes are in, so the pause alone is what keeps the file from being
    // finished.
    download->pause();
    EXPECT_FALSE(download->finishAtLastByte());
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace net
