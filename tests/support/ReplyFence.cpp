#include "support/ReplyFence.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "api/HttpConnctionManager.h"
#include "platform/net/CurlTransport.h"
#include "platform/os/RunLoop.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Never sent: the transport answers it at once, as a request that could not connect.
constexpr const char* kReplyFenceUrl = "http://reply-fence.invalid/";

}  // namespace

// Passes every exchange on to libcurl and counts those whose end has not been reported yet. An exchange
// counts as finished once its completion has been handed on (to the main loop, or to the API client's
// decoding queue, which hands it to the main loop in turn).
class ReplyFence::CountingTransport final : public net::Transport {
  public:
    struct Counts {
        std::mutex mutex;  // guards the counts
        std::uint64_t started = 0;
        std::uint64_t unfinished = 0;
    };

    void start(net::TransportJob job) override {
        if (job.request->url == kReplyFenceUrl) {
            job.onFinished(net::TransportResult{
                .error = net::HttpError{net::HttpErrorKind::Connection, "the reply fence is never sent"}});
            return;
        }
        {
            std::lock_guard lock(counts_->mutex);
            ++counts_->started;
            ++counts_->unfinished;
        }
        job.onFinished = [counts = counts_,
                          finished = std::move(job.onFinished)](net::TransportResult result) {
            finished(std::move(result));
            std::lock_guard lock(counts->mutex);
            --counts->unfinished;
        };
        curl_.start(std::move(job));
    }

    void abort(net::RequestId id) override { curl_.abort(id); }

    // How many exchanges have started so far, when no more than `held` are unfinished; nothing while more
    // are.
    std::optional<std::uint64_t> startedWhenAllFinished(std::uint64_t held) const {
        std::lock_guard lock(counts_->mutex);
        return counts_->unfinished <= held ? std::optional(counts_->started) : std::nullopt;
    }

  private:
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
    net::CurlTransport curl_;
};

ReplyFence::ReplyFence() : transport_(std::make_shared<CountingTransport>()) {
    HttpConnctionManager::useTransportForTesting(transport_);
}

ReplyFence::~ReplyFence() {
    HttpConnctionManager::resetForTesting();
}

std::shared_ptr<net::Transport> ReplyFence::transport() const {
    return transport_;
}

bool ReplyFence::waitForEveryReply(std::uint64_t held) {
    while (true) {
        std::optional<std::uint64_t> started;
        if (!runMainLoopUntil(
                [&] { return (started = transport_->startedWhenAllFinished(held)).has_value(); })) {
            return false;
        }
        // Every finished exchange has handed its completion on (a held one has not finished). The API client
        // decodes replies on one queue in the order they finished, and each then goes to the main loop: a
        // request finished after them all reaches its callback after theirs.
        const auto fenceReached = std::make_shared<bool>(false);
        HttpConnctionManager::sharedInstance().POSTWithAbsoluteUrl_parameters_success_failure(
            kReplyFenceUrl, {}, [fenceReached](const nlohmann::json&) { *fenceReached = true; },
            [fenceReached](const ApiOperationPtr&, const ApiError&) { *fenceReached = true; });
        if (!runMainLoopUntil([&fenceReached] { return *fenceReached; })) {
            return false;
        }
        os::RunLoop::main().runPending();
        // Replies that sent a request of their own: wait for that one's reply too.
        if (transport_->startedWhenAllFinished(held) == started) {
            return true;
        }
    }
}

}  // namespace lumesca::test
