/*
 * Stands in for the network by answering each started job from a queue of responses, then from a
 * handler, and otherwise holding it. A job leaves the held list under the mutex and is answered
 * after the lock is released, because its callbacks may come back into this transport. An answer
 * is the head and body, if there is a body, followed by onFinished.
 */
#include "platform/net/RecordingTransport.h"

#include <algorithm>

namespace net {

RecordingTransport::~RecordingTransport() {
    for (auto& job : held_) {
        answer(job, HttpResponse::failure(HttpErrorKind::Cancelled, "cancelled"));
    }
}

// Serves only requests started later; one that is already held stays held.
void RecordingTransport::enqueue(HttpResponse response) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(response));
}

void RecordingTransport::setHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<HttpRequest> RecordingTransport::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t RecordingTransport::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t RecordingTransport::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

// Removing the job under the lock gives it to a single caller, so answerHeld(), endHeld() and
// abort() cannot both finish the same one.
std::optional<TransportJob> RecordingTransport::takeOldestHeld() {
    std::lock_guard lock(mutex_);
    if (held_.empty()) {
        return std::nullopt;
    }
    TransportJob job = std::move(held_.front());
    held_.pop_front();
    return job;
}

bool RecordingTransport::answerHeld(HttpResponse response) {
    auto job = takeOldestHeld();
    if (job) {
        answer(*job, std::move(response));
    }
    return job.has_value();
}

bool RecordingTransport::streamHeld(const HttpResponse& response) {
    std::function<bool(int, const HttpHeaders&)> onHead;
    std::function<bool(std::string_view)> onBody;
    {
        std::lock_guard lock(mutex_);
        if (held_.empty()) {
            return false;
        }
        // Copied rather than referenced, as the job stays in held_ and may be taken out and
        // destroyed by an abort during delivery.
        onHead = held_.front().onHead;
        onBody = held_.front().onBody;
    }
    // Unlocked, as the receiver may abort the very request it is reading.
    deliver(onHead, onBody, response);
    return true;
}

// Completes a request whose body has gone out through streamHeld(); answerHeld() would deliver a
// body a second time.
bool RecordingTransport::endHeld(HttpResponse response) {
    auto job = takeOldestHeld();
    if (job) {
        finish(*job, std::move(response));
    }
    return job.has_value();
}

void RecordingTransport::start(TransportJob job) {
    std::optional<HttpResponse> response;
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(*job.request);
        // A queued response wins over the handler, which is then not consulted for this request.
        if (!queued_.empty()) {
            response = std::move(queued_.front());
            queued_.pop_front();
        } else {
            handler = handler_;
        }
    }
    // The handler runs unlocked: it may look at what was recorded or queue more answers.
    if (!response && handler) {
        response = handler(*job.request);
    }
    if (response) {
        answer(job, std::move(*response));
        return;
    }
    // Reached when the queue was empty and there was no handler or it returned nothing.
    std::lock_guard lock(mutex_);
    held_.push_back(std::move(job));
}

void RecordingTransport::abort(RequestId id) {
    TransportJob job;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::ranges::find(held_, id, &TransportJob::id);
        // An id that was answered already or never started is ignored, so a late abort does not
        // finish a job twice.
        if (found == held_.end()) {
            return;
        }
        job = std::move(*found);
        held_.erase(found);
    }
    answer(job, HttpResponse::failure(HttpErrorKind::Cancelled, "cancelled"));
}

void RecordingTransport::answer(TransportJob& job, HttpResponse response) {
    // Has to run before finish(), which moves the headers and error out of the response.
    deliver(job.onHead, job.onBody, response);
    finish(job, std::move(response));
}

void RecordingTransport::deliver(const std::function<bool(int, const HttpHeaders&)>& onHead,
                                 const std::function<bool(std::string_view)>& onBody, const HttpResponse& response) {
    // An empty body skips both callbacks, so the head is then seen only in the final result. A job
    // without onHead gets the body directly, and an onHead that returns false keeps the body from
    // being sent.
    if (!response.body.empty() && (!onHead || onHead(response.status, response.headers))) {
        onBody(response.body);
    }
}

// Passes on status, headers and error only; the body has to travel through onBody.
void RecordingTransport::finish(TransportJob& job, HttpResponse response) {
    job.onFinished(TransportResult{response.status, std::move(response.headers), std::move(response.error)});
}

}  // namespace net
