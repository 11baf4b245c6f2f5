/*
 * Runs the client's uploads and downloads against loopback servers and checks what goes over the
 * wire, what is reported and which files remain. Results come back by two routes: calls that take
 * blocks fill an Outcome or a local variable, and calls without them report to the
 * RecordingDelegate installed in SetUp. Downloads are stored in the user's folder, which a test
 * creates first with createUploadFileInDocument. Since the recorder keeps its events, a test
 * clears them before it waits for the next transfer.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManagerDelegate.h"
#include "api/UploadHelper.h"
#include "foundation/LocalImageHelper.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

using nlohmann::json;
using test::Outcome;
using test::ServerReply;

// Records what the client tells its delegate.
struct RecordingDelegate : HttpConnctionManagerDelegate {
    // Grows with each report until a test clears it, so an exact comparison also shows that
    // nothing was reported twice.
    std::vector<std::string> events;
    // Written by successful uploads alone. A failure leaves the old value standing, so a test that
    // wants to see it untouched resets it first.
    json returned;
    std::optional<ApiError> error;
    // Belongs to the latest event: the local source file for an upload, the stored file's full
    // path for an audio download, a bare file name for a picture download, and empty for a failed
    // download.
    std::string path;

    void uploadPicSucceed_returnedDic(const std::string& file, const json& dic) override {
        record("picture uploaded", file);
        returned = dic;
    }
    void uploadPicFailed_error(const std::string& file, const ApiError& why) override {
        record("picture failed", file);
        error = why;
    }
    void uploadAudioSucceed_returnedDic(const std::string& file, const json& dic) override {
        record("audio uploaded", file);
        returned = dic;
    }
    void uploadAudioFailed_error(const std::string& file, const ApiError& why) override {
        record("audio failed", file);
        error = why;
    }
    void downloadAudioFileSucceed_withReturnDic(const std::string& local, const json&) override {
        record("audio downloaded", local);
    }
    void downloadAudioFileFailed() override { record("audio download failed", ""); }
    void downloadPictureFileSucceed(const std::string& name) override { record("picture downloaded", name); }
    void downloadPictureFileFailed() override { record("picture download failed", ""); }

    void record(std::string event, std::string file) {
        events.push_back(std::move(event));
        path = std::move(file);
    }
};

class TransfersTest : public test::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        logIn("tok-1", "1001");
        delegate = std::make_shared<RecordingDelegate>();
        // The client and the test share one recorder, so the test can read events while the client
        // reports to it.
        client().setDelegate(delegate);
    }

    bool waitForEvent() {
        // True as soon as there is one event, old or new. Without clearing events first, a second
        // wait would return at once.
        return waitUntil([&] { return !delegate->events.empty(); });
    }

    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(TransfersTest, UploadsLabelTheirFilePartsExactly) {
    struct Case {
        const char* what;
        test::LoopbackApiServer* server;
        const char* command;
        std::function<void(Outcome&)> upload;
        const char* part;
        const char* fileName;
        const char* contentType;
        // True expects a signature that is present and valid; false expects none at all.
        bool signedForm;
    };
    // The part's file name is fixed by the kind of upload, not by the caller: the voice is sent
    // with the name "a.spx" and its part is still labelled "audio.spx". Of these three, only the
    // gateway's video form is signed.
    const Case cases[] = {
        {"class-space picture", &servers.classSpace, "discusspic",
         [](Outcome& o) {
             client().uploadCVPicFile_withClassId_successedBlock_failedBolck("jpeg", "c1", o.success(),
                                                                             o.failure());
         },
         "fileupload", "pic.jpg", "image/jpg", false},
        {"class-space voice", &servers.classSpace, "adddiscussfile",
         [](Outcome& o) {
             client()
                 .uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
                     "spx", "a.spx", "王", "0", "c1", o.success(), o.failure());
         },
         "fileupload", "audio.spx", "audio/spx", false},
        {"video", &servers.gateway, "sendClassChatAttachment",
         [](Outcome& o) {
             client().startVideoMulitDataPost_postFile_paragram_successedBlock_failedBolck(
                 HttpConnctionManager::newUrlWithCommandType("sendClassChatAttachment"), "mp4",
                 {{"commandtype", "sendClassChatAttachment"}}, o.success(), o.failure());
         },
         "fileupload", "video.mp4", "video/mp4", true},
    };
    for (const Case& c : cases) {
        c.server->onCommand(c.command,
                            answer(ServerReply::encrypted({{"result", "1"}, {"picname", "x.jpg"}})));
        Outcome outcome;
        c.upload(outcome);
        ASSERT_TRUE(waitFor(outcome)) << c.what;
        EXPECT_EQ(outcome.reply, json({{"result", "1"}, {"picname", "x.jpg"}})) << c.what;
        const auto call = c.server->lastCall(c.command);
        ASSERT_TRUE(call) << c.what;
        // This points into the recorded call, so the call is kept in a local variable for as long
        // as the part is read.
        const auto* part = call->request.part(c.part);
        ASSERT_NE(part, nullptr) << c.what;
        EXPECT_EQ(part->fileName, c.fileName) << c.what;
        EXPECT_EQ(part->contentType, c.contentType) << c.what;
        EXPECT_EQ(call->hasSignature, c.signedForm) << c.what;
        EXPECT_EQ(call->signatureValid, c.signedForm) << c.what;
    }
    // Looks again at the second row's request for the form fields that the loop does not check.
    const auto voice = servers.classSpace.lastCall("adddiscussfile");
    EXPECT_EQ(voice->field("origin"), "ios," + os::Bundle::main().shortVersion())
        << "uploads keep the app origin";
    EXPECT_EQ(voice->field("type"), "3");
    EXPECT_EQ(voice->token(), "tok-1");
}

TEST_F(TransfersTest, ChatAttachmentGoesToTheGatewayFolderAndReportsThePath) {
    servers.gateway.onCommand("sendMessageAttachment",
                              answer(ServerReply::encrypted({{"result", "1"}, {"path", "/f/a.spx"}})));
    const std::filesystem::path file = os::Sandbox::tmp() / "rec.spx";
    // This overload takes a path and reads the file itself, so the file has to exist before the
    // call.
    ASSERT_TRUE(os::writeFileAtomically(file, "Speex"));

    // False marks the file as a voice, which decides both the audio event and the "audio.spx"
    // label.
    client().uploadFile_withIsPicType(file, false);
    ASSERT_TRUE(waitForEvent());

    EXPECT_EQ(delegate->events, std::vector<std::string>{"audio uploaded"});
    EXPECT_EQ(delegate->path, file.string());
    // The server's "path" is handed on under the key "url", while the delegate's file argument
    // stays the local source.
    EXPECT_EQ(delegate->returned, json({{"url", "/f/a.spx"}}));
    const auto call = servers.gateway.lastCall("sendMessageAttachment");
    // The request goes to the folder itself; the command's name is not part of the path.
    EXPECT_EQ(call->request.path, "/Tarnwell/api/terminal/");
    EXPECT_TRUE(call->signatureValid);
    EXPECT_EQ(call->request.part("fileupload")->fileName, "audio.spx");
    EXPECT_EQ(call->request.part("fileupload")->contentType, "audio/spx");
}

TEST_F(TransfersTest, AnAttachmentTakenWithNoPlaceNamedIsAFailedUpload) {
    const struct {
        const char* name;
        json reply;
        bool picture;
        const char* event;
    } cases[] = {
        {"no path, a picture", {{"result", "1"}}, true, "picture failed"},
        {"a null path, a voice", {{"result", "1"}, {"path", nullptr}}, false, "audio failed"},
        {"an empty path, a voice", {{"result", "1"}, {"path", ""}}, false, "audio failed"},
    };
    const std::filesystem::path file = os::Sandbox::tmp() / "p.jpg";
    ASSERT_TRUE(os::writeFileAtomically(file, "jpeg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers.gateway.onCommand("sendMessageAttachment", answer(ServerReply::encrypted(c.reply)));
        // Both are reset for each row: an old event would end the wait at once, and an old
        // dictionary would look like a reported upload.
        delegate->events.clear();
        delegate->returned = nullptr;
        client().uploadFile_withIsPicType(file, c.picture);
        ASSERT_TRUE(waitForEvent());
        EXPECT_EQ(delegate->events, std::vector<std::string>{c.event});
        EXPECT_EQ(delegate->returned, nullptr) << "nothing is reported as uploaded";
    }
}

TEST_F(TransfersTest, MissingFileDataFailsInsteadOfStayingSilent) {
    // The path overload finds no file to read; the block overloads below are given no data. Both
    // lead to the same MissingFile error.
    client().uploadFile_withIsPicType(os::Sandbox::tmp() / "absent.jpg", true);
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"picture failed"});
    EXPECT_EQ(delegate->error->kind, ApiError::Kind::MissingFile);

    Outcome fileHost;
    client().uploadFile_withIsPicType_successedBlock_failedBolck(std::nullopt, true, fileHost.success(),
                                                                 fileHost.failure());
    Outcome classSpace;
    client().uploadCVPicFile_withClassId_successedBlock_failedBolck(std::nullopt, "c1", classSpace.success(),
                                                                    classSpace.failure());
    ASSERT_TRUE(waitFor(fileHost) && waitFor(classSpace));
    EXPECT_EQ(fileHost.error->kind, ApiError::Kind::MissingFile);
    EXPECT_EQ(classSpace.error->kind, ApiError::Kind::MissingFile);
    // The failure is decided before anything is sent, so none of the three servers sees a request.
    EXPECT_EQ(servers.gateway.callCount() + servers.fileHost.callCount() + servers.classSpace.callCount(),
              0u);
}

TEST_F(TransfersTest, MultipartPrimitivesWantAnEncryptedReplyAndSendFieldsWithoutAFile) {
    servers.gateway.onCommand("updateProfile", answer(ServerReply::plain({{"result", "1"}})));
    Outcome plain;
    // Here a missing file is allowed: the form goes out with its fields alone, unlike the uploads
    // that fail with MissingFile.
    client().startMulitDataPost_postFile_paragram_successedBlock_failedBolck(
        HttpConnctionManager::newUrlWithCommandType("updateProfile"), std::nullopt,
        {{"commandtype", "updateProfile"}, {"name", "王"}}, plain.success(), plain.failure());
    ASSERT_TRUE(waitFor(plain));
    // Two levels to tell apart: a filled optional means the success block ran, and the JSON null
    // inside it means that the unencrypted body gave no content.
    ASSERT_TRUE(plain.reply);
    EXPECT_TRUE(plain.reply->is_null()) << "an unencrypted multipart reply gives nothing";
    const auto call = servers.gateway.lastCall("updateProfile");
    EXPECT_EQ(call->request.part("fileupload"), nullptr);
    EXPECT_EQ(call->field("name"), "王");
    EXPECT_TRUE(call->signatureValid);
}

TEST_F(TransfersTest, RefusedUploadReportsNoOperation) {
    servers.gateway.onCommand("sendMessageAttachment", answer(ServerReply::httpError(413)));
    Outcome outcome;
    client().sendMessageAttachment_successedBlock_failedBolck("big", outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.error);
    // The error's kind tells a server's refusal from a file missing on this side, and the HTTP
    // status is kept beside it.
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Status);
    EXPECT_EQ(outcome.error->status, 413);
    EXPECT_FALSE(outcome.operationReported);
}

TEST_F(TransfersTest, FileHostUploadIsUnsignedWithTheDefaultsToken) {
    servers.fileHost.onPath("/attachment/upload",
                            answer(ServerReply::encrypted({{"body", {{"url", "/u/1"}}}})));
    Outcome outcome;
    client().uploadFile_withIsPicType_successedBlock_failedBolck("jpeg", true, outcome.success(),
                                                                 outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.reply, json({{"body", {{"url", "/u/1"}}}}));
    // The form names no command to look the call up by, so the only call received is taken. Its
    // file part is called "file", where the other uploads use "fileupload".
    const auto call = servers.fileHost.calls().front();
    EXPECT_FALSE(call.hasSignature);
    EXPECT_FALSE(call.field("commandtype"));
    EXPECT_EQ(call.token(), "tok-1");
    EXPECT_EQ(call.request.part("file")->fileName, "pic.jpg");
}

TEST_F(TransfersTest, BatchReportsOnceAfterTheLastUploadEnds) {
    // The uploads run in parallel, so the server counts them on several threads at once.
    std::atomic<int> uploads = 0;
    // The host echoes the file's content as its address, "b" becoming "/b", so each result can be
    // traced to its upload. Empty content gets a success reply without a url.
    servers.fileHost.onPath("/attachment/upload", [&uploads](const test::ServerCall& call) {
        ++uploads;
        const std::string name = call.request.part("file")->content;
        if (name.empty()) {
            return ServerReply::encrypted({{"body", json::object()}});
        }
        return ServerReply::encrypted({{"body", {{"url", "/" + name}}}});
    });
    // Builds one picture per entry. A nullopt is a picture without data, which fails before it is
    // sent; an empty string is sent and comes back without an address.
    const auto batchOf = [](std::vector<std::optional<std::string>> files) {
        UploadHelper::Batch batch;
        for (auto& file : files) {
            // The entries are shared pointers, so the test sees what the helper writes into them
            // through its own batch.
            batch.push_back(std::make_shared<UploadModal>(UploadModal{std::move(file), "", true, false}));
        }
        return batch;
    };

    int finished = 0;
    int failed = 0;
    UploadHelper::Batch good = batchOf({"a", "b", "c"});
    UploadHelper::uploadFile_successedBlock_failedBolck(
        good, [&](const UploadHelper::Batch&) { ++finished; }, [&] { ++failed; });
    ASSERT_TRUE(waitUntil([&] { return finished + failed > 0; }));
    EXPECT_EQ(finished, 1);
    // The host's short "/b" becomes a full address under the API server's /Tarnwellapi folder, and
    // the second entry gets the second file's address.
    EXPECT_EQ(good[1]->urlStr, servers.apiServer.url("/Tarnwellapi/b"));

    finished = 0;
    UploadHelper::Batch broken = batchOf({"a", std::nullopt, "c"});
    UploadHelper::uploadFile_successedBlock_failedBolck(
        broken, [&](const UploadHelper::Batch&) { ++finished; }, [&] { ++failed; });
    ASSERT_TRUE(waitUntil([&] { return finished + failed > 0; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
    // One bad file does not cut the batch short: the other uploads still run to their end, and the
    // failure block comes once after them.
    EXPECT_TRUE(std::ranges::all_of(broken, [](const auto& modal) { return modal->isFinish; }));
    // Three uploads from the first batch and two from this one; the entry without data never
    // reached the host.
    EXPECT_EQ(uploads.load(), 5);

    // A file the host took without naming where it keeps it has no address to hand on.
    failed = 0;
    UploadHelper::Batch nowhere = batchOf({"a", "", "c"});
    UploadHelper::uploadFile_successedBlock_failedBolck(
        nowhere, [&](const UploadHelper::Batch&) { ++finished; }, [&] { ++failed; });
    ASSERT_TRUE(waitUntil([&] { return finished + failed > 0; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(TransfersTest, DownloadsKeepOnlySuccessfulRepliesInTheUserFolder) {
    // The folder must exist before anything is stored in it, and the directory listing below
    // throws if it is missing.
    LocalImageHelper::createUploadFileInDocument();
    servers.downloads.onPath("/v.spx", answer(ServerReply::rawText("OggS voice", "audio/ogg")));
    servers.downloads.onPath("/missing.spx", answer(ServerReply::httpError(404)));
    servers.downloads.onPath("/empty.spx", answer(ServerReply::rawText("", "audio/ogg")));

    client().downloadAudioFiel(servers.downloads.url("/v.spx"));
    ASSERT_TRUE(waitForEvent());
    ASSERT_EQ(delegate->events, std::vector<std::string>{"audio downloaded"});
    EXPECT_EQ(std::filesystem::path(delegate->path).parent_path(), LocalImageHelper::getStoredFilePath());
    EXPECT_EQ(os::readFile(delegate->path), "OggS voice");

    // An error status and a successful reply with no content count as the same failure.
    for (const char* failing : {"/missing.spx", "/empty.spx"}) {
        SCOPED_TRACE(failing);
        delegate->events.clear();
        clock().advance(1.0);  // another time name
        client().downloadAudioFiel(servers.downloads.url(failing));
        ASSERT_TRUE(waitForEvent());
        EXPECT_EQ(delegate->events, std::vector<std::string>{"audio download failed"});
    }
    // Named by the caller, an empty answer is not kept under the name either.
    std::optional<std::optional<std::string>> named;
    client().downloadAudioFile_url_downFileSuccessedBlock(
        "empty.spx", servers.downloads.url("/empty.spx"),
        [&named](const std::optional<std::string>& saved) { named = saved; });
    // The outer optional tells that the block has run, the inner one whether a file was saved; a
    // single optional could not tell a failure from no answer yet.
    ASSERT_TRUE(waitUntil([&] { return named.has_value(); }));
    EXPECT_FALSE(*named);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath())) {
        ++files;
    }
    // The one file is the voice from the first download.
    EXPECT_EQ(files, 1u) << "no error page and no temporary file left behind";
}

TEST_F(TransfersTest, DownloadsStartedInTheSameMillisecondKeepTheirOwnBytes) {
    LocalImageHelper::createUploadFileInDocument();
    servers.downloads.onPath("/a.spx", answer(ServerReply::rawText("first voice", "audio/ogg")));
    servers.downloads.onPath("/b.spx", answer(ServerReply::rawText("second voice", "audio/ogg")));
    // The bitmaps are 2 and 3 pixels wide, so a stored picture can be recognised by its width
    // alone.
    img::Bitmap red(2, 2);
    red.fill({255, 0, 0, 255});
    img::Bitmap blue(3, 3);
    blue.fill({0, 0, 255, 255});
    for (const auto& [path, bitmap] : {std::pair{"/red.png", &red}, std::pair{"/blue.png", &blue}}) {
        const auto png = img::encodePng(*bitmap);
        servers.downloads.onPath(
            path, answer(ServerReply::rawText(std::string(png->begin(), png->end()), "image/png")));
    }

    // The clock stands still: every download below starts in the same millisecond.
    client().downloadAudioFiel(servers.downloads.url("/a.spx"));
    // Names are taken from the time, so with the clock standing still the second download needs a
    // name of its own or it would overwrite the first.
    client().downloadAudioFiel(servers.downloads.url("/b.spx"));
    std::vector<std::string> voices;
    ASSERT_TRUE(waitUntil([&] { return delegate->events.size() == 2; }));
    for (const auto& entry : std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath())) {
        voices.push_back(os::readFile(entry.path()).value_or("<unreadable>"));
    }
    // Neither the listing nor the replies have a fixed order, so the contents are sorted before
    // they are compared.
    std::sort(voices.begin(), voices.end());
    EXPECT_EQ(voices, (std::vector<std::string>{"first voice", "second voice"}));

    std::vector<std::string> pictures;
    // The block form keeps the bytes as they came and hands over the full path; the delegate form
    // further down decodes the picture and saves it anew.
    for (const char* path : {"/red.png", "/blue.png"}) {
        client().downloadPictureFiel_successedBlock(
            servers.downloads.url(path),
            [&pictures](const json& saved) { pictures.push_back(saved.at("path").get<std::string>()); });
    }
    // The two voice events are dropped here, so that a count of two below means both delegate
    // downloads have ended.
    delegate->events.clear();
    client().downloadPictureFiel(servers.downloads.url("/red.png"));
    client().downloadPictureFiel(servers.downloads.url("/blue.png"));
    ASSERT_TRUE(waitUntil([&] { return pictures.size() == 2 && delegate->events.size() == 2; }));
    EXPECT_NE(pictures[0], pictures[1]);
    std::size_t files = 0;
    int widths = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LocalImageHelper::getStoredFilePath())) {
        ++files;
        // A voice file yields no picture and adds nothing to the sum.
        if (const auto picture = LocalImageHelper::getImageWithPath(entry.path())) {
            widths += picture->width();
        }
    }
    EXPECT_EQ(files, 6U) << "two voices, two raw pictures and two saved ones";
    // Each width occurs twice, giving 10. Had blue's bytes landed in one of red's files, the sum
    // would be 11 with the file count unchanged.
    EXPECT_EQ(widths, 2 * (2 + 3)) << "each picture kept once in either form";
}

TEST_F(TransfersTest, NamedDownloadRefusesNamesThatLeaveTheFolder) {
    LocalImageHelper::createUploadFileInDocument();
    servers.downloads.onPath("/v.spx", answer(ServerReply::rawText("voice", "audio/ogg")));
    std::vector<std::optional<std::string>> results;
    for (const char* name : {"../../escape.spx", "kept.spx"}) {
        client().downloadAudioFile_url_downFileSuccessedBlock(
            name, servers.downloads.url("/v.spx"),
            [&results](const std::optional<std::string>& path) { results.push_back(path); });
        // The refused name gives the first result and "kept.spx" the second, so the awaited count
        // is 1 for the name starting with a dot and 2 for the one starting with k.
        ASSERT_TRUE(waitUntil([&] { return results.size() == 1 + (name[0] == 'k' ? 1u : 0u); }));
    }
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(results[1], LocalImageHelper::getFinalPath_With("kept.spx"));
    // The only request is for "kept.spx": the other name is refused before the server is asked,
    // and its block still runs, with no path.
    EXPECT_EQ(servers.downloads.callCount(), 1u);
}

TEST_F(TransfersTest, DownloadedPictureIsDecodedAndSavedAsJpeg) {
    LocalImageHelper::createUploadFileInDocument();
    img::Bitmap bitmap(4, 3);
    bitmap.fill({1, 2, 3, 255});
    const auto png = img::encodePng(bitmap);
    servers.downloads.onPath(
        "/p.png", answer(ServerReply::rawText(std::string(png->begin(), png->end()), "image/png")));
    // This reply succeeds as HTTP and has content, so only the decoding can make it fail.
    servers.downloads.onPath("/bad.png", answer(ServerReply::rawText("not a picture", "image/png")));

    client().downloadPictureFiel(servers.downloads.url("/p.png"));
    ASSERT_TRUE(waitForEvent());
    ASSERT_EQ(delegate->events, std::vector<std::string>{"picture downloaded"});
    // The delegate is given a bare name, which has to be joined to the user's folder before the
    // picture can be read.
    const auto saved =
        LocalImageHelper::getImageWithPath(LocalImageHelper::getFinalPath_With(delegate->path));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 4);

    delegate->events.clear();
    client().downloadPictureFiel(servers.downloads.url("/bad.png"));
    ASSERT_TRUE(waitForEvent());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"picture download failed"});
}

TEST_F(TransfersTest, MimeTypesComeFromTheExtensionOfAnExistingFile) {
    const std::filesystem::path folder = os::Sandbox::tmp();
    for (const char* name : {"a.jpg", "b", "c.JPEG", "d.spx"}) {
        ASSERT_TRUE(os::writeFileAtomically(folder / name, "x"));
    }
    // Upper and lower case make no difference to the extension. No extension, or one without a
    // known type such as spx here, gives the general binary type.
    EXPECT_EQ(HttpConnctionManager::mimeTypeForFileAtPath(folder / "a.jpg"), "image/jpeg");
    EXPECT_EQ(HttpConnctionManager::mimeTypeForFileAtPath(folder / "c.JPEG"), "image/jpeg");
    EXPECT_EQ(HttpConnctionManager::mimeTypeForFileAtPath(folder / "b"), "application/octet-stream");
    EXPECT_EQ(HttpConnctionManager::mimeTypeForFileAtPath(folder / "d.spx"), "application/octet-stream");
    // The extension alone would be enough to name a type, but a file that does not exist gets
    // none.
    EXPECT_FALSE(HttpConnctionManager::mimeTypeForFileAtPath(folder / "none.jpg"));

    std::string fileName;
    std::string contentType = "image/png";
    // Only empty slots are filled: the name is taken from the path, while "image/png" stays
    // although the file's own type would be image/jpeg.
    HttpConnctionManager::transferWithFileName_andContentType_filePath(fileName, contentType,
                                                                       folder / "a.jpg");
    EXPECT_EQ(fileName, "a.jpg");
    EXPECT_EQ(contentType, "image/png") << "a filled slot is kept";
}

TEST_F(TransfersTest, ImageRequestsCarryTheChatSession) {
    // Without a stored chat session both headers are still sent, with empty values.
    EXPECT_EQ(HttpConnctionManager::imageRequestHeaders(),
              (net::HttpHeaders{{"sessionid", ""}, {"userid", ""}}));
    // The values are read anew on each call, so the headers follow a session stored after the
    // first one.
    os::UserDefaults::standard()->setObject("KEY_TCP_SESSIONID", "s1");
    os::UserDefaults::standard()->setObject("KEY_TCP_USERID", "u1");
    EXPECT_EQ(HttpConnctionManager::imageRequestHeaders(),
              (net::HttpHeaders{{"sessionid", "s1"}, {"userid", "u1"}}));
}

}  // namespace
}  // namespace lumesca
