/*
 * Tests when a download counts as finished, and where its file goes. The fixture's transport holds
 * the request, so a test can deliver the body first and the end of the reply later, or not at all.
 * Progress and outcomes are collected in vectors, and the manual clock decides when the grace
 * after the last byte runs out. The expected order is startDownload, bringEveryByte, then either
 * endHeld or a clock advance.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocLibraryFixture.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/DocModel.h"
#include "doclibrary/DownloadManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca::test {
namespace {

// The library's downloads against a transport the test feeds by hand, so that a reply can bring its last
// byte and end only later.
class DownloadManagerTest : public DocLibraryFixture {
  protected:
    void SetUp() override {
        DocLibraryFixture::SetUp();
        // Answering with nothing leaves the request held until the test feeds it.
        transport->setHandler([](const net::HttpRequest&) { return std::nullopt; });
        HttpRequestManager::useTransportForTesting(transport);
        document.doc_id = "123";
        document.type = "pdf";
        // The size the document claims, 16 bytes here. It is compared with what really arrived, so
        // a test that changes it does so before startDownload.
        document.size = std::to_string(body.size());
    }

    void startDownload() {
        download = DownloadManager::download_progress_completion(
            document, [this](double fraction) { fractions.push_back(fraction); },
            [this](bool complete) { outcomes.push_back(complete); });
        ASSERT_TRUE(download);
        // There is nothing to stream into until the transport holds the request.
        ASSERT_TRUE(waitUntil([&] { return transport->heldCount() == 1; }));
    }
    // The whole body arrives; the reply's end is still to come.
    void bringEveryByte() {
        net::HttpResponse head;
        head.status = 200;
        head.headers = net::HttpHeaders{{"Content-Length", std::to_string(body.size())}};
        head.body = body;
        ASSERT_TRUE(transport->streamHeld(head));
        // Waiting for a fraction of 1.0 makes sure the download has taken in the bytes before a
        // test moves the clock.
        ASSERT_TRUE(waitUntil([&] { return !fractions.empty() && fractions.back() == 1.0; }));
    }
    // Carries a status and no body, because the bytes have already been streamed.
    static net::HttpResponse lateEnd() {
        net::HttpResponse end;
        end.status = 200;
        return end;
    }
    std::filesystem::path fileOfDocument() const {
        return os::Sandbox::documents() / "VizerOdaZo" / "123.pdf";
    }

    const std::string body = "%PDF-1.4 lumesca";
    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    DocModel document;
    std::shared_ptr<net::ResumableDownload> download;
    std::vector<double> fractions;
    std::vector<bool> outcomes;
};

TEST_F(DownloadManagerTest, EveryByteInIsReportedWholeAfterTheGraceAndTheLateEndIsIgnored) {
    startDownload();
    bringEveryByte();
    advance(DownloadManager::kLastByteGraceSeconds - 0.01);
    EXPECT_TRUE(outcomes.empty()) << "the reply may still end in time";
    // This completes the grace exactly, so the limit itself already counts as run out.
    advance(0.01);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(os::readFile(fileOfDocument()), body) << "the file has its name when success is heard";
    EXPECT_FALSE(std::filesystem::exists(net::ResumableDownload::partialFile(fileOfDocument())));

    // The result is not checked here, as the download has been settled and may have let go of the
    // request.
    transport->endHeld(lateEnd());
    runPending();
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "one outcome only";
}

TEST_F(DownloadManagerTest, AReplyEndingInTimeIsTheOnlyOutcome) {
    startDownload();
    bringEveryByte();
    ASSERT_TRUE(transport->endHeld(lateEnd()));
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    // Runs the clock through the whole grace after the normal end, which would expose a timer
    // still waiting to report a second outcome.
    advance(DownloadManager::kLastByteGraceSeconds);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(os::readFile(fileOfDocument()), body);
}

TEST_F(DownloadManagerTest, AReplyShorterThanTheDocumentIsNotWhole) {
    // The document claims 116 bytes and the reply brings 16. Progress still reaches 1.0, since it
    // is measured against the reply's own length, but the outcome has to be a failure.
    document.size = std::to_string(body.size() + 100);
    startDownload();
    bringEveryByte();
    advance(DownloadManager::kLastByteGraceSeconds);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(DownloadManagerTest, TheTargetIsThePathOrItsFolderWithASafeNameFromTheAddress) {
    const auto documents = os::Sandbox::documents();
    const auto folder = documents / "VizerOdaZo";
    struct Case {
        const char* url;
        std::optional<std::filesystem::path> path;
        std::optional<std::filesystem::path> target;
    };
    // A file path is used as it stands, a folder takes the last part of the address without its
    // query, and no path means DefaultDownload. Names that are empty, begin with a dot or hide one
    // behind percent signs give no target.
    const std::vector<Case> cases{
        {"http://files.test/a/b/report.pdf?token=1", folder / "123.pdf", folder / "123.pdf"},
        {"http://files.test/a/b/report.pdf?token=1", folder, folder / "report.pdf"},
        {"http://files.test/a/b/report-2_v1.pdf", std::nullopt, documents / "DefaultDownload" / "report-2_v1.pdf"},
        {"http://files.test/a/b/", std::nullopt, std::nullopt},
        {"http://files.test/a/b/..", folder, std::nullopt},
        {"http://files.test/a/b/.profile", folder, std::nullopt},
        {"http://files.test/a/%2e%2e%2fescape", folder, std::nullopt},
        {"not an address", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DownloadManager::downloadTarget(c.url, c.path), c.target);
    }

    // No safe target: the failure comes and nothing is asked.
    std::optional<net::HttpError> failure;
    // No download object is returned, yet the failure still comes through the callback, possibly
    // after the call has returned; hence the wait below.
    EXPECT_FALSE(DownloadManager::download_path_progress_success_failure(
        "http://files.test/a/b/..", std::nullopt, nullptr, [](const net::HttpResponse*) { FAIL(); },
        [&](const net::HttpError& error) { failure = error; }));
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(transport->requestCount(), 0u);
}

}  // namespace
}  // namespace lumesca::test
