#include "SchoolFileHost.h"

#include <algorithm>
#include <cctype>

#include "SchoolFiles.h"
#include "SchoolReplies.h"
#include "SchoolStore.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

constexpr const char* kSchoolFileHostPrefix = "/files/";
// Where the class feed's posts name their pictures, relative to the gateway.
constexpr const char* kSchoolFileSharedFolder = "/Tarnwell_share/files/";

// The extension of an uploaded part's file name ("pic.jpg", "voice.spx"), lower case.
std::string schoolFileHostExtension(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The kept file a path names after `prefix`; 404 for any other.
ServerReply schoolFileHostServe(const StackRequest& request, std::string_view prefix) {
    const std::string name = request.call.request.path.substr(prefix.size());
    const auto bytes = request.school.files ? request.school.files->read(name) : std::nullopt;
    return bytes ? ServerReply::rawText(*bytes, SchoolFiles::contentTypeOf(name))
                 : ServerReply::httpError(404);
}

ServerReply schoolNotFound(const StackRequest&) {
    return ServerReply::httpError(404);
}

}  // namespace

namespace {

ServerReply schoolFileKept(const StackRequest& request, bool withCode) {
    // The composers name their part "fileupload", the attachment forms "file", the older albums "pic".
    const auto& parts = request.call.request.parts;
    const auto found =
        std::ranges::find_if(parts, [](const test::LoopbackPart& one) { return !one.fileName.empty(); });
    const test::LoopbackPart* part = found == parts.end() ? nullptr : &*found;
    if (!part || part->content.empty()) {
        return schoolRefusal("上传的文件是空的");
    }
    const auto extension = schoolFileHostExtension(part->fileName);
    if (!SchoolFiles::isKeptName("upload." + extension)) {
        return schoolRefusal("不支持这种文件");
    }
    const auto name =
        request.school.files ? request.school.files->keep(part->content, extension) : std::nullopt;
    if (!name) {
        return ServerReply::httpError(500);
    }
    json body{{"path", schoolFileAddress(request.school, *name)}};
    if (withCode) {
        body["result"] = "1";
        body["ret"] = "0";
    }
    body["url"] = body["path"];
    body["data"] = body["path"];
    return request.row.form == StackRow::Form::Plain ? ServerReply::plain(std::move(body))
                                                     : ServerReply::encrypted(std::move(body));
}

}  // namespace

ServerReply schoolFileUpload(const StackRequest& request) {
    return schoolFileKept(request, true);
}

ServerReply schoolFileUploadWithoutCode(const StackRequest& request) {
    return schoolFileKept(request, false);
}

std::string schoolSharedFilePath(const std::string& name) {
    return std::string(SchoolFiles::kFolderName) + "/" + name;
}

std::string schoolFileAddress(const StackSchool& school, const std::string& name) {
    return school.fileHostBase + kSchoolFileHostPrefix + name;
}

std::vector<StackRow> schoolFileRows() {
    return {
        {.name = kSchoolFileHostPrefix,
         .host = StackHost::FileHost,
         .reply = [](const StackRequest& r) { return schoolFileHostServe(r, kSchoolFileHostPrefix); },
         .session = StackRow::Session::None,
         .match = StackRow::Match::Prefix},
        {.name = kSchoolFileSharedFolder,
         .reply = [](const StackRequest& r) { return schoolFileHostServe(r, kSchoolFileSharedFolder); },
         .session = StackRow::Session::None,
         .match = StackRow::Match::Prefix},
        // Nothing is published where start-up looks for a patch script, at the shared folder itself or at the
        // gateway's root (what an empty picture address asks for): not found, as the real servers answer.
        {.name = "/Tarnwell_share/hotfix/ios/ioshotfix.js",
         .reply = schoolNotFound,
         .session = StackRow::Session::None},
        {.name = "/Tarnwell_share/", .reply = schoolNotFound, .session = StackRow::Session::None},
        {.name = "/", .reply = schoolNotFound, .session = StackRow::Session::None},
        {.name = "sendMessageAttachment", .reply = schoolFileUpload, .reads = {"/path"}},
    };
}

}  // namespace lumesca::localstack
