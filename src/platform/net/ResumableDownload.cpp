#include "platform/net/ResumableDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/net/BodySink.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/os/PartFiles.h"
#include "platform/os/RunLoop.h"

namespace net {
namespace {

constexpr int kResumablePartialContent = 206;
constexpr int kResumableOk = 200;
constexpr double kResumableLongestTransferSeconds = 24.0 * 3600.0;
// The least real time between two progress reports: a bar moved twenty times a second looks smooth, while a
// report for every chunk would wake the main loop thousands of times a second on a fast network.
constexpr std::chrono::milliseconds kResumableProgressInterval{50};

std::optional<std::uint64_t> resumableNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop == text.data()) {
        return std::nullopt;
    }
    return value;
}

// The first byte of "Content-Range: bytes 100-199/200".
std::optional<std::uint64_t> resumableRangeStart(const HttpHeaders& headers) {
    const auto range = headers.get("Content-Range");
    constexpr std::string_view kUnit = "bytes ";
    if (!range || !range->starts_with(kUnit)) {
        return std::nullopt;
    }
    return resumableNumber(std::string_view(*range).substr(kUnit.size()));
}

std::uint64_t resumableFileLength(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

// What the transfer's thread and the main thread share: which request is current (a paused or replaced
// request stops writing at its next chunk), the latest progress, and how much of it the main loop has taken.
struct ResumableDownload::Shared {
    std::mutex mutex;  // guards everything below
    std::uint64_t generation = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesExpected = 0;
    std::optional<std::uint64_t> bytesShown;  // of the current request; none yet
    bool progressPending = false;
};

class ResumableDownload::FileSink : public BodySink {
  public:
    FileSink(std::shared_ptr<Shared> shared, std::uint64_t generation, std::filesystem::path file,
             std::uint64_t offset, std::weak_ptr<ResumableDownload> owner)
        : shared_(std::move(shared)),
          generation_(generation),
          file_(std::move(file)),
          offset_(offset),
          owner_(std::move(owner)) {}
    ~FileSink() override { close(); }

    bool begin(int status, const HttpHeaders& headers) override {
        std::lock_guard lock(shared_->mutex);
        if (shared_->generation != generation_) {
            return false;
        }
        std::uint64_t start = 0;
        if (status == kResumablePartialContent) {
            start = resumableRangeStart(headers).value_or(offset_);
            if (start != offset_) {
                return false;  // a range other than the one asked for would splice the file wrongly
            }
        } else if (status != kResumableOk) {
            return true;  // an error page is not the document: the file stays as it was
        }
        descriptor_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor_ < 0 || ::ftruncate(descriptor_, static_cast<off_t>(start)) != 0 ||
            ::lseek(descriptor_, static_cast<off_t>(start), SEEK_SET) < 0) {
            close();
            return false;
        }
        const auto length = headers.get("Content-Length");
        const auto declared = length ? resumableNumber(*length) : std::nullopt;
        shared_->bytesRead = start;
        shared_->bytesExpected = declared ? start + *declared : 0;
        shared_->bytesShown.reset();
        return true;
    }

    bool write(std::string_view chunk) override {
        std::lock_guard lock(shared_->mutex);
        if (shared_->generation != generation_) {
            return false;
        }
        if (descriptor_ < 0) {
            return true;  // the body of a reply that is not the document
        }
        while (!chunk.empty()) {
            const ssize_t written = ::write(descriptor_, chunk.data(), chunk.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            chunk.remove_prefix(static_cast<std::size_t>(written));
            shared_->bytesRead += static_cast<std::uint64_t>(written);
        }
        reportWhenDue();
        return true;
    }

    // A transfer that stalls right after a chunk held back still shows its last count once the interval
    // has passed.
    void tick() override {
        std::lock_guard lock(shared_->mutex);
        if (shared_->generation == generation_ && descriptor_ >= 0) {
            reportWhenDue();
        }
    }

    void end() override {
        std::lock_guard lock(shared_->mutex);
        close();
    }

  private:
    // Hands the latest count to the main loop unless a report is already on its way there (it reads the count
    // when it runs), the count is shown, or the last report was too recent; the last byte never waits, so a
    // finished file is shown as whole before its outcome. Called with the shared mutex held.
    void reportWhenDue() {
        if (shared_->progressPending || shared_->bytesShown == shared_->bytesRead) {
            return;
        }
        const bool whole = shared_->bytesExpected != 0 && shared_->bytesRead == shared_->bytesExpected;
        const auto now = std::chrono::steady_clock::now();
        if (!whole && now - lastReport_ < kResumableProgressInterval) {
            return;
        }
        lastReport_ = now;
        shared_->progressPending = true;
        os::dispatch_main([owner = owner_, shared = shared_, generation = generation_] {
            std::uint64_t read = 0;
            std::uint64_t expected = 0;
            {
                std::lock_guard lock(shared->mutex);
                shared->progressPending = false;
                if (shared->generation != generation) {
                    return;
                }
                read = shared->bytesRead;
                expected = shared->bytesExpected;
                shared->bytesShown = read;
            }
            if (const auto download = owner.lock(); download && download->progress_ && !download->finished_) {
                download->progress_(read, expected);
            }
        });
    }

    void close() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

    const std::shared_ptr<Shared> shared_;
    const std::uint64_t generation_;
    const std::filesystem::path file_;
    const std::uint64_t offset_;
    const std::weak_ptr<ResumableDownload> owner_;
    int descriptor_ = -1;
    std::chrono::steady_clock::time_point lastReport_;  // long ago until the first report
};

std::filesystem::path ResumableDownload::partialFile(const std::filesystem::path& file) {
    return os::partFileFor(file);
}

ResumableDownload::ResumableDownload(StartKey, std::shared_ptr<HttpClient> client, std::string url,
                                     std::filesystem::path file, Progress progress, Outcome outcome)
    : client_(std::move(client)),
      url_(std::move(url)),
      file_(std::move(file)),
      progress_(std::move(progress)),
      outcome_(std::move(outcome)),
      shared_(std::make_shared<Shared>()) {}

std::shared_ptr<ResumableDownload> ResumableDownload::start(std::shared_ptr<HttpClient> client, std::string url,
                                                            std::filesystem::path file, Start start,
                                                            Progress progress, Outcome outcome) {
    auto download = std::make_shared<ResumableDownload>(StartKey{}, std::move(client), std::move(url),
                                                        std::move(file), std::move(progress), std::move(outcome));
    download->send(start == Start::FromFileLength ? resumableFileLength(partialFile(download->file_)) : 0);
    return download;
}

ResumableDownload::~ResumableDownload() {
    if (!finished_ && !paused_) {
        {
            std::lock_guard lock(shared_->mutex);
            ++shared_->generation;
        }
        client_->cancel(request_);
    }
}

void ResumableDownload::send(std::uint64_t offset) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        generation = ++shared_->generation;
        // Until the new reply says how long it is, the counts of an earlier request mean nothing.
        shared_->bytesRead = offset;
        shared_->bytesExpected = 0;
        shared_->bytesShown.reset();
    }
    HttpRequest request = HttpRequest::get(url_);
    if (offset > 0) {
        request.headers.set("Range", "bytes=" + std::to_string(offset) + "-");
    }
    // A large document takes as long as it needs; a stalled transfer is the user's to pause.
    request.timeoutSeconds = kResumableLongestTransferSeconds;
    auto sink = std::make_shared<FileSink>(shared_, generation, partialFile(file_), offset, weak_from_this());
    request_ = client_->stream(std::move(request), std::move(sink),
                               [weak = weak_from_this(), generation](HttpResponse response) {
                                   if (const auto download = weak.lock()) {
                                       download->conclude(generation, response);
                                   }
                               });
}

void ResumableDownload::conclude(std::uint64_t generation, const HttpResponse& response) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->generation != generation) {
            return;  // paused or replaced since
        }
    }
    finished_ = true;
    HttpResponse result = response;
    if (result.succeeded() && (result.status == kResumableOk || result.status == kResumablePartialContent)) {
        // The sink is closed before the outcome comes: the partial file is complete.
        std::error_code error;
        std::filesystem::rename(partialFile(file_), file_, error);
        if (error) {
            result = HttpResponse::failure(HttpErrorKind::Other, "the download could not take its name: " +
                                                                     error.message());
        }
    }
    if (outcome_) {
        if (result.succeeded()) {
            result.downloadedFile = file_;
        }
        // The owner commonly lets go of this download when it hears the outcome.
        const auto keepAlive = shared_from_this();
        const Outcome outcome = outcome_;
        outcome(result);
    }
}

bool ResumableDownload::finishAtLastByte() {
    if (finished_ || paused_) {
        return false;
    }
    {
        // While this lock is held the sink writes nothing, so the count is the file's length.
        std::lock_guard lock(shared_->mutex);
        if (shared_->bytesExpected == 0 || shared_->bytesRead != shared_->bytesExpected) {
            return false;
        }
        std::error_code error;
        std::filesystem::rename(partialFile(file_), file_, error);
        if (error) {
            return false;
        }
        // The request still open writes nothing more, and its end is not this transfer's outcome.
        ++shared_->generation;
    }
    finished_ = true;
    client_->cancel(request_);
    return true;
}

void ResumableDownload::pause() {
    if (finished_ || paused_) {
        return;
    }
    paused_ = true;
    {
        // Once this lock is held, the running request writes nothing more: the file's length is final.
        std::lock_guard lock(shared_->mutex);
        ++shared_->generation;
    }
    client_->cancel(request_);
}

void ResumableDownload::resume() {
    if (!paused_ || finished_) {
        return;
    }
    paused_ = false;
    send(resumableFileLength(partialFile(file_)));
}

}  // namespace net
