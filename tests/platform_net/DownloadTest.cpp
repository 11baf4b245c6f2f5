/*
 * Checks what a download leaves on disk after success, after an error status and when the target
 * cannot be created. Each test sends a request to the loopback server and then compares the reply,
 * the target's content and the list of files in a scratch folder, so leftover partial files are
 * noticed too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LoopbackClientFixture.h"
#include "support/ScratchDirectory.h"

namespace net {
namespace {

using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;

class DownloadTest : public lumesca::test::LoopbackClientFixture {
  protected:
    // Directory order is unspecified, so a comparison with several names would need sorting first;
    // the tests here expect one at most.
    std::vector<std::filesystem::path> filesInFolder() const {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    // A missing file also reads as an empty string, so absence has to be checked with
    // filesInFolder(). Binary mode keeps line endings as they are.
    static std::string contentsOf(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    lumesca::test::ScratchDirectory folder;
};

TEST_F(DownloadTest, SuccessfulDownloadLeavesExactlyTheBodyAtTheTarget) {
    std::string voice(200000, '\0');
    for (std::size_t i = 0; i < voice.size(); ++i) {
        // The pattern runs through 0 to 250, zero bytes and line breaks included, and repeats
        // every 251 bytes. Blocks of a power-of-two size therefore differ from their neighbours,
        // and a lost or swapped one shows.
        voice[i] = static_cast<char>(i * 7 % 251);
    }
    server.on("GET", "/voice.spx", [&](const LoopbackRequest&) {
        return LoopbackResponse{.body = voice, .contentType = "audio/ogg"};
    });
    const auto target = folder / "voice.spx";

    const HttpResponse response = exchange(HttpRequest::download(server.url("/voice.spx"), target));

    ASSERT_TRUE(response.succeeded()) << (response.error ? response.error->message : "");
    EXPECT_EQ(response.downloadedFile, target);
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(contentsOf(target), voice);
    EXPECT_EQ(filesInFolder(), std::vector<std::filesystem::path>{"voice.spx"});
}

TEST_F(DownloadTest, FailedStatusLeavesNoFileAndKeepsAnEarlierOne) {
    const auto target = folder / "picture.jpg";

    HttpResponse response = exchange(HttpRequest::download(server.url("/missing.jpg"), target));

    EXPECT_EQ(response.status, 404);
    // An error status is still a complete reply, so only the status tells of the failure.
    EXPECT_FALSE(response.error);
    EXPECT_TRUE(response.downloadedFile.empty());
    EXPECT_TRUE(filesInFolder().empty());

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next download starts.
    std::ofstream(target) << "earlier";
    response = exchange(HttpRequest::download(server.url("/missing.jpg"), target));
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(contentsOf(target), "earlier");
    EXPECT_EQ(filesInFolder(), std::vector<std::filesystem::path>{"picture.jpg"});
}

TEST_F(DownloadTest, TargetInAMissingFolderFailsWithoutAFile) {
    server.on("GET", "/file", [](const LoopbackRequest&) { return LoopbackResponse{.body = "data"}; });
    // The server would answer this path, so the failure comes from the target alone.
    const HttpResponse response =
        exchange(HttpRequest::download(server.url("/file"), folder / "absent" / "file"));
    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, HttpErrorKind::Other);
    // A folder named "absent" would be listed here, so this also shows that the client did not
    // create it.
    EXPECT_TRUE(filesInFolder().empty());
}

}  // namespace
}  // namespace net
