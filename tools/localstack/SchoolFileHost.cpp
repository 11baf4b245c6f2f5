#include "SchoolFileHost.h"

#include <algorithm>
#include <cctype>

#include "SchoolFiles.h"
#include "SchoolReplies.h"
#include "SchoolStore.h"

namespace lumesca::localstack {
namespace {

using test::ServerCall;
using test::ServerReply;

constexpr const char* kSchoolFileHostPrefix = "/files/";
constexpr const char* kSchoolFileSharedPrefix = "/Tarnwell_share/";

// The extension of an uploaded part's file name ("pic.jpg", "voice.spx"), lower case.
std::string schoolFileHostExtension(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Routes one kept file on both hosts.
void schoolFileHostRoute(test::LoopbackApiServers& servers, const std::shared_ptr<SchoolFiles>& files,
                         const std::string& name) {
    const auto serve = [files, name](const ServerCall&) {
        const auto bytes = files->read(name);
        return bytes ? ServerReply::rawText(*bytes, SchoolFiles::contentTypeOf(name)) : ServerReply::httpError(404);
    };
    servers.fileHost.onPath(kSchoolFileHostPrefix + name, serve);
    servers.gateway.onPath(kSchoolFileSharedPrefix + schoolSharedFilePath(name), serve);
}

}  // namespace

std::string schoolSharedFilePath(const std::string& name) {
    return std::string(SchoolFiles::kFolderName) + "/" + name;
}

void serveSchoolFiles(test::LoopbackApiServers& servers, std::shared_ptr<SchoolFiles> files,
                      const SchoolStore& store) {
    for (const auto& name : files->names()) {
        schoolFileHostRoute(servers, files, name);
    }
    // The servers outlive their handlers, so the handlers may hold them by reference.
    servers.gateway.onCommand(
        "sendMessageAttachment",
        withSchoolSession(store, [&servers, files](const std::string&, const ServerCall& call) {
            const auto* part = call.request.part("fileupload");
            if (!part || part->content.empty()) {
                return schoolRefusal("上传的文件是空的");
            }
            const auto extension = schoolFileHostExtension(part->fileName);
            if (!SchoolFiles::isKeptName("upload." + extension)) {
                return schoolRefusal("不支持这种文件");
            }
            const auto name = files->keep(part->content, extension);
            if (!name) {
                return ServerReply::httpError(500);
            }
            schoolFileHostRoute(servers, files, *name);
            return ServerReply::encrypted(
                {{"result", "1"}, {"path", servers.fileHost.url(kSchoolFileHostPrefix + *name)}});
        }));
}

}  // namespace lumesca::localstack
