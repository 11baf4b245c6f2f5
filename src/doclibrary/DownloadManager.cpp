/*
 * Downloads a library file to disk and reports how it went. The document call works out path and
 * address, hands them to the general call and turns its success or failure into one yes or no by
 * comparing file size with declared size. The general call settles the target, then starts a
 * ResumableDownload with two handlers, one for progress and one for the reply's end. Either
 * handler can report success, and both stay silent once the account that started the transfer has
 * left.
 */
#include "doclibrary/DownloadManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "doclibrary/DirectoryManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/URLParts.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// Reads the leading digits: "2048" and "2048KB" both give 2048. Text that starts with no digit, or
// a number too large for 64 bits, leaves 0.
std::uint64_t downloadDeclaredSize(const std::string& size) {
    std::uint64_t value = 0;
    std::from_chars(size.data(), size.data() + size.size(), value);
    return value;
}

// The address without its query, which carries the user's tokens.
std::string_view downloadLoggableUrl(std::string_view url) {
    // Without a "?" find gives npos and substr keeps the whole address. The result points into the
    // caller's string and must not outlive it.
    return url.substr(0, url.find('?'));
}

// Slashes, "%" and spaces are refused, and the ban on a leading dot also rules out "." and "..",
// so the name stays a single component inside its folder.
bool downloadFileNameIsSafe(std::string_view name) {
    const auto allowed = [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9') || character == '-' || character == '_' || character == '.';
    };
    return !name.empty() && name.size() <= DownloadManager::kLongestFileName && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), allowed);
}

// Posting to the main loop lets the caller receive its null transfer first and the failure
// afterwards, never from inside its own call.
void downloadFailLater(DownloadManager::Failure failure, std::string message) {
    os::dispatch_main([failure = std::move(failure), message = std::move(message)] {
        if (failure) {
            failure(net::HttpError{net::HttpErrorKind::Other, message});
        }
    });
}

}  // namespace

DownloadManager& DownloadManager::manager() {
    static DownloadManager instance;
    return instance;
}

// The token is read at the moment of the call, so build the address anew for each start. Escaping
// keeps a "&" or "=" inside a value from splitting the query.
std::string DownloadManager::downloadUrl(const DocModel& model) {
    return HttpRequestManager::libraryUrl("download?doc_id=" + net::formEncodeComponent(model.doc_id) +
                                          "&token=" + net::formEncodeComponent(HttpRequestManager::getLocalToken()) +
                                          "&extend=" + net::formEncodeComponent(LoginUserUtil::extend()));
}

std::optional<std::filesystem::path> DownloadManager::downloadTarget(
    std::string_view url, const std::optional<std::filesystem::path>& path) {
    // Any extension counts, so a folder named "v1.2" would be taken as the file itself.
    if (path && path->has_extension()) {
        return *path;
    }
    const auto parts = net::URLParts::of(url);
    const std::string_view urlPath = parts ? std::string_view(parts->path) : std::string_view();
    // When there is no "/", npos + 1 wraps to 0 and the whole path is the name. An address that
    // can't be parsed gives an empty name, refused below.
    const std::string_view name = urlPath.substr(urlPath.rfind('/') + 1);
    if (!downloadFileNameIsSafe(name)) {
        return std::nullopt;
    }
    // Folder "books" and an address ending in "/files/a.pdf" give "books/a.pdf".
    return (path ? *path : os::Sandbox::documents() / kDefaultFolderName) / name;
}

std::shared_ptr<net::ResumableDownload> DownloadManager::download_path_progress_success_failure(
    const std::string& url, const std::optional<std::filesystem::path>& path, TransferProgress progress,
    Success success, Failure failure, net::ResumableDownload::Start start) {
    const auto target = downloadTarget(url, path);
    if (!target) {
        LOG_WARN("refused a download whose file name is not safe: {}", downloadLoggableUrl(url));
        downloadFailLater(std::move(failure), "the download has no safe file name");
        return nullptr;
    }
    LOG_DEBUG("下载链接：{},存储地址：{}", downloadLoggableUrl(url), target->parent_path().string());
    std::error_code error;
    // Makes the last folder level only, so its parent must exist. The error_code form reports a
    // failure without throwing.
    std::filesystem::create_directory(target->parent_path(), error);

    // Filled once the transfer exists: the check after the last byte finds it through this.
    auto transfer = std::make_shared<std::weak_ptr<net::ResumableDownload>>();
    // Like every request of the library's client, a transfer reports only to the account that started it.
    const RequestOwner owner = RequestOwner::now();
    // success is copied here because onOutcome below needs it too and moves it; swapping the two
    // would leave this handler an empty function.
    auto onProgress = [transfer, progress = std::move(progress), success, owner](std::uint64_t read,
                                                                                std::uint64_t expected) {
        // A total of 0 would make the division below meaningless, so such a report is dropped.
        if (expected == 0 || !owner.stillWanted()) {
            return;
        }
        // 512 bytes of 2048 report 0.25.
        if (progress) {
            progress(static_cast<double>(read) / static_cast<double>(expected), read, expected);
        }
        if (read == expected) {
            os::dispatch_after(kLastByteGraceSeconds, [transfer, success, owner] {
                const auto download = transfer->lock();
                // The order matters: the account is checked before finishAtLastByte may complete
                // the file, and success runs only if that call returns true. The weak pointer is
                // empty if the transfer was released during the wait.
                if (download && owner.stillWanted() && download->finishAtLastByte() && success) {
                    success(nullptr);
                }
            });
        }
    };
    auto onOutcome = [success = std::move(success), failure = std::move(failure),
                      owner](const net::HttpResponse& response) {
        if (!owner.stillWanted()) {
            LOG_DEBUG("download outcome dropped: the account that started it has left");
            return;
        }
        if (response.succeeded()) {
            if (success) {
                success(&response);
            }
        } else if (failure) {
            // A transport error is passed on as it is; a bad reply without one gets a text such as
            // "HTTP status 404".
            failure(response.error ? *response.error
                                   : net::HttpError{net::HttpErrorKind::Other,
                                                    "HTTP status " + std::to_string(response.status)});
        }
    };
    auto download = net::ResumableDownload::start(HttpRequestManager::sharedClient(), url, *target, start,
                                                  std::move(onProgress), std::move(onOutcome));
    *transfer = download;
    return download;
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
    // Shared by both outcomes, of which only one ever comes.
    auto finished = std::make_shared<Completion>(std::move(completion));
    // The success handler gets copied inside the general call; through the shared pointer all
    // copies reach the same completion.
    return download_path_progress_success_failure(
        downloadUrl(model), *path,
        [progress = std::move(progress)](double fraction, std::uint64_t, std::uint64_t) {
            if (progress) {
                progress(fraction);
            }
        },
        [model, finished](const net::HttpResponse*) {
            // A good reply alone is not enough: with a declared size of "2048", a file of 2000
            // bytes completes with false.
            if (*finished) {
                (*finished)(DirectoryManager::fileSize(model) == downloadDeclaredSize(model.size));
            }
        },
        [finished](const net::HttpError& error) {
            LOG_DEBUG("doc下载失败:{}", error.message);
            if (*finished) {
                (*finished)(false);
            }
        },
        start);
}

}  // namespace lumesca
