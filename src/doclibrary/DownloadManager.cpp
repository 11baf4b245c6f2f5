#include "doclibrary/DownloadManager.h"

#include <charconv>
#include <cstdint>

#include "doclibrary/DirectoryManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/os/RunLoop.h"

namespace lumesca {
namespace {

std::uint64_t downloadDeclaredSize(const std::string& size) {
    std::uint64_t value = 0;
    std::from_chars(size.data(), size.data() + size.size(), value);
    return value;
}

}  // namespace

std::string DownloadManager::downloadUrl(const DocModel& model) {
    return HttpRequestManager::libraryUrl("download?doc_id=" + net::formEncodeComponent(model.doc_id) +
                                          "&token=" + net::formEncodeComponent(HttpRequestManager::getLocalToken()) +
                                          "&extend=" + net::formEncodeComponent(LoginUserUtil::extend()));
}

std::shared_ptr<net::ResumableDownload> DownloadManager::download_progress_completion(
    const DocModel& model, Progress progress, Completion completion, net::ResumableDownload::Start start) {
    const auto path = DirectoryManager::getDocPath(model);
    if (!path) {
        LOG_DEBUG("doc下载失败:{}", "the document's name is not safe as a file name");
        os::dispatch_main([completion = std::move(completion)] {
            if (completion) {
                completion(false);
            }
        });
        return nullptr;
    }
    const std::string url = downloadUrl(model);
    LOG_DEBUG("下载链接：{},存储地址：{}", HttpRequestManager::libraryUrl("download"), path->parent_path().string());
    return net::ResumableDownload::start(
        HttpRequestManager::sharedClient(), url, *path, start,
        [progress = std::move(progress)](std::uint64_t read, std::uint64_t expected) {
            if (progress && expected > 0) {
                progress(static_cast<double>(read) / static_cast<double>(expected));
            }
        },
        [model, completion = std::move(completion)](const net::HttpResponse& response) {
            bool complete = false;
            if (response.succeeded()) {
                complete = DirectoryManager::fileSize(model) == downloadDeclaredSize(model.size);
            } else {
                LOG_DEBUG("doc下载失败:{}", response.error ? response.error->message
                                                           : "HTTP status " + std::to_string(response.status));
            }
            if (completion) {
                completion(complete);
            }
        });
}

}  // namespace lumesca
