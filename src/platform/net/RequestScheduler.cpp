/*
 * Queues exchanges, starts them within a limit and follows each one from submission to completion.
 * An exchange goes from submit() through pump(), or straight to launch() when immediate, then to
 * the transport, and ends in finish(), which frees its slot and delivers the response. The mutex
 * guards the queue, the table of live exchanges, their stages and the counters. Calls into the
 * transport to start or abort are made without it, since a transport may finish an exchange inside
 * them and finish() locks again.
 */
#include "platform/net/RequestScheduler.h"

#include <algorithm>
#include <vector>

#include "platform/net/NetworkActivity.h"

namespace net {

RequestScheduler::RequestScheduler(Transport& transport, std::size_t limit,
                                   std::filesystem::path extraCertificateAuthority)
    : transport_(transport),
      limit_(std::max<std::size_t>(limit, 1)),
      extraCertificateAuthority_(std::move(extraCertificateAuthority)) {}

RequestId RequestScheduler::submit(HttpRequest request, Completion completion, CompletionTarget target,
                                   Admission admission, std::shared_ptr<BodySink> sink, ProgressWatch progress) {
    const bool immediate = admission == Admission::Immediate;
    std::shared_ptr<Exchange> exchange;
    {
        std::lock_guard lock(mutex_);
        const RequestId id = transport_.issueRequestId();
        exchange =
            std::make_shared<Exchange>(id, std::move(request), std::move(completion), target, !immediate,
                                       std::move(sink), std::move(progress));
        live_.emplace(id, exchange);
        if (immediate) {
            // Set before the lock is released, so a cancel arriving ahead of launch() takes the
            // running path instead of looking in the queue.
            exchange->stage = Exchange::Stage::Running;
        } else {
            queued_.push_back(exchange);
        }
    }
    if (immediate) {
        launch(exchange);
    } else {
        pump();
    }
    return exchange->id();
}

bool RequestScheduler::cancel(RequestId id) {
    bool abort = false;
    {
        std::lock_guard lock(mutex_);
        const auto found = live_.find(id);
        // An unknown id and an exchange that refuses the claim give the same answer, false.
        if (found == live_.end() || !found->second->claimCancellation()) {
            return false;
        }
        // A copy, not a reference: it keeps the exchange alive when its entry in live_ is erased
        // below.
        const auto exchange = found->second;
        switch (exchange->stage) {
            case Exchange::Stage::Queued:
                // Never launched, so it holds no slot and the transport has nothing to abort.
                std::erase(queued_, exchange);
                live_.erase(found);
                break;
            case Exchange::Stage::Running:
                abort = true;  // stays live until the transport reports the end, which frees its slot
                break;
            case Exchange::Stage::Finished:
                // The transport is done but the entry was not yet forgotten. Should forget() still
                // come for this id, its erase finds nothing.
                live_.erase(found);
                break;
        }
    }
    if (abort) {
        transport_.abort(id);
    }
    return true;
}

void RequestScheduler::close() {
    std::vector<RequestId> running;
    {
        std::lock_guard lock(mutex_);
        // Each aborted exchange calls pump() as it ends, and this flag stops that from starting
        // anything more.
        closed_ = true;
        queued_.clear();
        for (auto found = live_.begin(); found != live_.end();) {
            const auto& exchange = found->second;
            exchange->claimCancellation();
            if (exchange->stage == Exchange::Stage::Running) {
                running.push_back(exchange->id());
                // Running exchanges keep their entry until they end, immediate ones included; the
                // others are dropped at once.
                ++found;
            } else {
                found = live_.erase(found);
            }
        }
    }
    for (const RequestId id : running) {
        transport_.abort(id);
    }
}

void RequestScheduler::setLimit(std::size_t limit) {
    {
        std::lock_guard lock(mutex_);
        // Lowering the limit stops nothing: with 4 running and a new limit of 2, pump() starts the
        // next request only once the count has fallen to 1.
        limit_ = std::max<std::size_t>(limit, 1);
    }
    pump();
}

std::size_t RequestScheduler::limit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

// Leaves out immediate exchanges, which take no slot, so it can be lower than the number in
// progress.
std::size_t RequestScheduler::runningCount() const {
    std::lock_guard lock(mutex_);
    return runningCounted_;
}

std::size_t RequestScheduler::queuedCount() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

void RequestScheduler::setExtraCertificateAuthority(std::filesystem::path pemFile) {
    std::lock_guard lock(mutex_);
    extraCertificateAuthority_ = std::move(pemFile);
}

std::filesystem::path RequestScheduler::extraCertificateAuthority() const {
    std::lock_guard lock(mutex_);
    return extraCertificateAuthority_;
}

void RequestScheduler::pump() {
    std::vector<std::shared_ptr<Exchange>> startable;
    {
        std::lock_guard lock(mutex_);
        // With a limit of 10, 8 running and 5 queued, this takes 2 and leaves 3. Slots are claimed
        // under the lock, so pumps on several threads cannot exceed the limit together.
        while (!closed_ && !queued_.empty() && runningCounted_ < limit_) {
            auto exchange = std::move(queued_.front());
            queued_.pop_front();
            exchange->stage = Exchange::Stage::Running;
            ++runningCounted_;
            startable.push_back(std::move(exchange));
        }
    }
    // Started outside the lock: a transport may finish an exchange before start() returns.
    for (const auto& exchange : startable) {
        launch(exchange);
    }
}

// Must be called without the mutex, which extraCertificateAuthority() and finish() both lock.
void RequestScheduler::launch(const std::shared_ptr<Exchange>& exchange) {
    // Weak, so that a running exchange does not keep the scheduler alive. The scheduler itself has
    // to be owned by a shared_ptr for this to work.
    const std::weak_ptr<RequestScheduler> weakSelf = weak_from_this();
    // Ended in finish(), which every launched exchange reaches exactly once.
    NetworkActivity::shared().exchangeStarted();
    if (!exchange->prepareBody()) {
        // The transport never sees this exchange, yet it goes through finish() so that its slot is
        // freed and its completion handled like the others.
        finish(weakSelf, exchange, TransportResult{});
        return;
    }
    TransportJob job;
    job.id = exchange->id();
    job.request = exchange->request();
    // Read at launch, so a request that waited in the queue uses the setting in force when it
    // starts.
    job.extraCertificateAuthority = extraCertificateAuthority();
    // The callbacks share ownership of the exchange, which therefore outlives its entry in live_
    // for as long as the transport holds the job.
    job.onBody = [exchange](std::string_view chunk) { return exchange->receive(chunk); };
    if (exchange->streams()) {
        job.onHead = [exchange](int status, const HttpHeaders& headers) {
            return exchange->receiveHead(status, headers);
        };
    }
    if (exchange->hearsProgress()) {
        job.onProgress = [exchange](const TransferCounts& counts) { exchange->receiveProgress(counts); };
    }
    job.onFinished = [weakSelf, exchange](TransportResult result) {
        finish(weakSelf, exchange, std::move(result));
    };
    transport_.start(std::move(job));
    // A cancel that came between taking the exchange off the queue and starting it found nothing to abort.
    if (exchange->cancelled()) {
        transport_.abort(exchange->id());
    }
}

// Static, with a weak reference, because an exchange may end after the scheduler is gone; the
// response is still concluded and passed to deliver().
void RequestScheduler::finish(const std::weak_ptr<RequestScheduler>& weakSelf,
                              const std::shared_ptr<Exchange>& exchange, TransportResult result) {
    NetworkActivity::shared().exchangeEnded();
    HttpResponse response = exchange->conclude(std::move(result));
    const auto self = weakSelf.lock();
    if (self) {
        // Comes before delivery, so the next queued request need not wait for this completion to
        // run.
        self->release(*exchange);
    }
    // The entry stays in live_ until this callback removes it, which lets cancel() still find an
    // exchange that has finished but is not yet forgotten.
    exchange->deliver(std::move(response), [weakSelf, id = exchange->id()] {
        if (const auto scheduler = weakSelf.lock()) {
            scheduler->forget(id);
        }
    });
}

void RequestScheduler::release(Exchange& exchange) {
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock, as cancel() and close() choose their action by the stage they
        // read there.
        exchange.stage = Exchange::Stage::Finished;
        // An immediate exchange never raised the count, so lowering it here would free a slot that
        // was not taken.
        if (exchange.counted()) {
            --runningCounted_;
        }
    }
    pump();
}

void RequestScheduler::forget(RequestId id) {
    std::lock_guard lock(mutex_);
    live_.erase(id);
}

}  // namespace net
