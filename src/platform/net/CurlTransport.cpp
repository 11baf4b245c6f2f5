/*
 * Runs HTTP transfers on one worker thread around a libcurl multi handle. start() and abort() put
 * a job or an id on a mutex-guarded queue and wake the loop, which drains the queue, lets libcurl
 * move data, finishes completed transfers and then sleeps until something happens. A transfer sits
 * in the map from the moment libcurl accepts its handle until it is taken out to be finished. When
 * the transport is destroyed, the loop ends and whatever is still queued or running is finished as
 * cancelled before the thread is joined.
 */
#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/net/CurlTransfer.h"
#include "platform/os/RunLoop.h"

namespace net {
namespace {

constexpr int kIdlePollMilliseconds = 1000;

void initialiseCurlOnce() {
    static std::once_flag once;
    // Transports may be built on several threads; the first one through initialises libcurl and
    // the others wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpError cancelledError() {
    return HttpError{HttpErrorKind::Cancelled, "cancelled"};
}

}  // namespace

// Owns the multi handle and every transfer. Other threads only queue commands and wake the worker; everything
// else, the callbacks into the jobs included, happens on the worker thread.
class CurlTransport::Worker {
  public:
    Worker() : multi_(curl_multi_init()) {
        os::RunLoop::main();  // replies hop to the main loop: it must outlive this worker at exit
        // Started in the constructor's body, after every member is built, because run() uses them
        // straight away.
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The stop is requested before the wake, so a loop roused from its poll finds the flag set.
    // Without the wake, the join could wait out the 1000 ms poll time-out.
    ~Worker() {
        thread_.request_stop();
        wake();
        thread_.join();
    }

    void post(std::variant<TransportJob, RequestId> command) {
        // Without a multi handle run() returns at once and nobody would drain the queue. A job is
        // therefore finished here, on the caller's thread, and an abort is dropped because nothing
        // can be running.
        if (!multi_) {
            if (auto* job = std::get_if<TransportJob>(&command)) {
                CurlTransfer(std::move(*job))
                    .finish(HttpError{HttpErrorKind::Other, "the HTTP engine could not start"});
            }
            return;
        }
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(std::move(command));
        }
        // A wake-up sent while the worker is not polling makes its next poll return at once, so a
        // command queued between takeCommands() and the poll does not wait for the time-out.
        wake();
    }

  private:
    using Command = std::variant<TransportJob, RequestId>;
    struct MultiCleanup {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };

    void wake() {
        if (multi_) {
            curl_multi_wakeup(multi_.get());
        }
    }

    std::vector<Command> takeCommands() {
        std::lock_guard lock(mutex_);
        // Swapping the whole queue out lets the commands run without the lock, so a job's callback
        // can post another command without deadlocking on the mutex.
        return std::exchange(commands_, {});
    }

    void run(const std::stop_token& stop) {
        if (!multi_) {
            return;
        }
        while (!stop.stop_requested()) {
            for (auto& command : takeCommands()) {
                if (auto* job = std::get_if<TransportJob>(&command)) {
                    begin(std::move(*job));
                } else {
                    abort(std::get<RequestId>(command));
                }
            }
            int running = 0;
            curl_multi_perform(multi_.get(), &running);
            collectFinished();
            curl_multi_poll(multi_.get(), nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
        shutDown();
    }

    void begin(TransportJob job) {
        auto transfer = std::make_unique<CurlTransfer>(std::move(job));
        // A second job under a running one's id would take its place: the first would never finish.
        if (transfers_.contains(transfer->id())) {
            transfer->finish(HttpError{HttpErrorKind::Other, "a job with this id is already running"});
            return;
        }
        // A failure here or in the add below finishes the transfer before it enters the map, so
        // there is no handle to take back out.
        if (!transfer->configure(trust_)) {
            transfer->finish(HttpError{HttpErrorKind::Other, transfer->failure()});
            return;
        }
        if (const CURLMcode code = curl_multi_add_handle(multi_.get(), transfer->handle());
            code != CURLM_OK) {
            transfer->finish(HttpError{HttpErrorKind::Other, curl_multi_strerror(code)});
            return;
        }
        const RequestId id = transfer->id();
        transfers_.emplace(id, std::move(transfer));
    }

    void abort(RequestId id) {
        const auto found = transfers_.find(id);
        // An id that is not in the map belongs to a transfer that has already finished or was
        // never accepted, so the abort does nothing.
        if (found == transfers_.end()) {
            return;
        }
        auto transfer = std::move(found->second);
        transfers_.erase(found);
        // The transfer is destroyed when this function returns, so its handle has to leave the
        // multi handle first.
        curl_multi_remove_handle(multi_.get(), transfer->handle());
        transfer->finish(cancelledError());
    }

    void collectFinished() {
        int remaining = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_.get(), &remaining)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Read everything from the message before the handle is removed: removal frees it.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            char* owner = nullptr;
            // The private pointer is read back as the CurlTransfer the handle belongs to; its id
            // is the key into the map.
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
            if (!owner) {
                continue;
            }
            const auto found = transfers_.find(reinterpret_cast<CurlTransfer*>(owner)->id());
            if (found == transfers_.end()) {
                continue;
            }
            auto transfer = std::move(found->second);
            transfers_.erase(found);
            curl_multi_remove_handle(multi_.get(), easy);
            transfer->finish(code);
        }
    }

    // Reports everything still queued or running as cancelled. A job's callback may queue more work (the
    // client starting its next request), which is cancelled in turn.
    void shutDown() {
        while (true) {
            auto commands = takeCommands();
            if (commands.empty() && transfers_.empty()) {
                break;
            }
            for (auto& command : commands) {
                // Queued aborts need no handling here: the loop below aborts every running
                // transfer anyway.
                if (auto* job = std::get_if<TransportJob>(&command)) {
                    CurlTransfer(std::move(*job)).finish(cancelledError());
                }
            }
            while (!transfers_.empty()) {
                // abort() erases the entry, so begin() names a different one each time round. It
                // takes the id by value, which keeps the key usable after the erase.
                abort(transfers_.begin()->first);
            }
        }
    }

    std::unique_ptr<CURLM, MultiCleanup> multi_;
    std::mutex mutex_;  // guards commands_
    std::vector<Command> commands_;
    std::unordered_map<RequestId, std::unique_ptr<CurlTransfer>> transfers_;  // worker thread only
    TrustedAuthoritiesCache trust_;                                           // worker thread only
    std::jthread thread_;                                                     // last: stops first
};

CurlTransport::CurlTransport() {
    // Must come before the worker is made, since its constructor already calls into libcurl.
    initialiseCurlOnce();
    worker_ = std::make_unique<Worker>();
}

// Defined here because unique_ptr can delete a Worker only where the class is complete.
CurlTransport::~CurlTransport() = default;

void CurlTransport::start(TransportJob job) {
    worker_->post(std::move(job));
}

void CurlTransport::abort(RequestId id) {
    worker_->post(id);
}

}  // namespace net
