#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/Transport.h"

namespace net {

class HttpClient;

// A GET streamed into the partial file beside a given file (partialFile), which holds the bytes received so
// far, so a transfer can pause and later resume from the partial file's length with "Range: bytes=N-". A 206
// reply appends from N; a 200 reply rewrites the partial file from its start; any other reply leaves it as
// it was. The file takes its own name only when the transfer ends with a 200 or 206 reply, or holds every
// byte such a reply declared (finishAtLastByte), so a transfer cut short, paused or killed with its process
// never leaves half a file under the name a finished one is looked for by. Memory stays flat: chunks go to
// the disk as they arrive.
//
// Progress (bytes in the file, bytes expected or 0 when the reply does not say) and the one outcome run on
// the main loop; the outcome runs after the file is closed, and never for a transfer paused or finished at
// its last byte first. Progress comes a few times a second rather than for every chunk, yet always shows the
// count a transfer stalls at, and the last byte before the outcome. Create, pause, resume, finish and release
// on the main thread.
class ResumableDownload : public std::enable_shared_from_this<ResumableDownload> {
  public:
    using Progress = std::function<void(std::uint64_t bytesRead, std::uint64_t bytesExpected)>;
    using Outcome = std::function<void(const HttpResponse& response)>;
    enum class Start {
        Fresh,           // any earlier content of the file is replaced
        FromFileLength,  // a partial file left by an earlier transfer is continued
    };

    // ".<name>.part" in the file's folder.
    static std::filesystem::path partialFile(const std::filesystem::path& file);

    static std::shared_ptr<ResumableDownload> start(std::shared_ptr<HttpClient> client, std::string url,
                                                    std::filesystem::path file, Start start, Progress progress,
                                                    Outcome outcome);
    ResumableDownload(const ResumableDownload&) = delete;
    ResumableDownload& operator=(const ResumableDownload&) = delete;
    // Stops a running transfer; its outcome never comes.
    ~ResumableDownload();

    // Stops the transfer, keeping the partial file; nothing once finished or already paused.
    void pause();
    // Continues a paused transfer from the partial file's length; nothing unless paused.
    void resume();
    // Ends the transfer at once when its partial file already holds every byte the reply declared, without
    // waiting for the reply's own end, which is then ignored: the file takes its name and no outcome comes,
    // the caller reporting one itself. False, changing nothing, while bytes are missing or their number is
    // unknown, when the name cannot be taken, and once the transfer is paused or finished.
    bool finishAtLastByte();
    bool isPaused() const { return paused_; }
    bool isFinished() const { return finished_; }
    const std::filesystem::path& file() const { return file_; }

    struct Shared;
    class FileSink;

    // Only start() makes downloads.
    struct StartKey {
        explicit StartKey() = default;
    };
    ResumableDownload(StartKey, std::shared_ptr<HttpClient> client, std::string url, std::filesystem::path file,
                      Progress progress, Outcome outcome);

  private:
    void send(std::uint64_t offset);
    void conclude(std::uint64_t generation, const HttpResponse& response);

    const std::shared_ptr<HttpClient> client_;
    const std::string url_;
    const std::filesystem::path file_;
    const Progress progress_;
    const Outcome outcome_;
    std::shared_ptr<Shared> shared_;
    RequestId request_ = 0;
    bool paused_ = false;
    bool finished_ = false;
};

}  // namespace net
