#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "doclibrary/DocModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ResumableDownload.h"

namespace lumesca {

// Fetches files of the library with progress, pause and resume, through the library's HTTP client, and
// one document into its file (DirectoryManager), judging whether it came whole. Main thread only; every
// callback runs on the main loop.
//
// A transfer is written under its part name and takes its own name once whole (net::ResumableDownload).
// The caller hears exactly one outcome: the reply's end, or, when every byte the reply declared is in
// kLastByteGraceSeconds after the progress report that said so and the reply has still not ended, success
// at that moment, the file then already under its name; the reply's late end is ignored. A transfer belongs
// to the account that started it: once that account has left, it reports nothing more.
class DownloadManager {
  public:
    using Progress = std::function<void(double fraction)>;
    using Completion = std::function<void(bool complete)>;
    // The fraction in, with the bytes in and the bytes the reply declared.
    using TransferProgress = std::function<void(double fraction, std::uint64_t read, std::uint64_t expected)>;
    // The reply; none when the transfer was reported whole before the reply ended.
    using Success = std::function<void(const net::HttpResponse* response)>;
    using Failure = std::function<void(const net::HttpError& error)>;

    static constexpr double kLastByteGraceSeconds = 0.3;
    static constexpr const char* kDefaultFolderName = "DefaultDownload";
    static constexpr std::size_t kLongestFileName = 255;

    // The one instance; the operations are the class's own.
    static DownloadManager& manager();

    // One document into its file: complete when the reply was good and the file holds exactly the
    // document's declared size. A document whose id or type is not safe as a file name is refused as a
    // failed download that touches no file. The transfer, which the caller keeps to pause and resume;
    // nothing for a refused document, whose completion(NO) still comes, on the main loop. `start` continues
    // a partial file left by an earlier transfer when asked to.
    static std::shared_ptr<net::ResumableDownload> download_progress_completion(
        const DocModel& model, Progress progress, Completion completion,
        net::ResumableDownload::Start start = net::ResumableDownload::Start::Fresh);

    // Any address into downloadTarget(url, path), replacing earlier content unless `start` continues it.
    // A reply that is not 2xx is a failure. Nothing, and the failure on the main loop, when there is no
    // safe target.
    static std::shared_ptr<net::ResumableDownload> download_path_progress_success_failure(
        const std::string& url, const std::optional<std::filesystem::path>& path, TransferProgress progress,
        Success success, Failure failure, net::ResumableDownload::Start start = net::ResumableDownload::Start::Fresh);

    // Where a download goes: a path with an extension is the file; a path without one is the folder, and
    // no path Documents/"DefaultDownload", the file then named after the address's last path component,
    // which must be letters, digits, "-", "_" and "." not leading (at most kLongestFileName), or there is
    // no target.
    static std::optional<std::filesystem::path> downloadTarget(std::string_view url,
                                                               const std::optional<std::filesystem::path>& path);

    // "<base>/Tarnwell/api/terminalClient/wenku/download?doc_id=..&token=..&extend=..", every value escaped.
    static std::string downloadUrl(const DocModel& model);

  private:
    DownloadManager() = default;
};

}  // namespace lumesca
