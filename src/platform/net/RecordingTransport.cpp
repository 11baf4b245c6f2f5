#include "platform/net/RecordingTransport.h"

#include <algorithm>

namespace net {

RecordingTransport::~RecordingTransport() {
    for (auto& job : held_) {
        answer(job, HttpResponse::failure(HttpErrorKind::Cancelled, "cancelled"));
    }
}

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

bool RecordingTransport::answerHeld(HttpResponse response) {
    TransportJob job;
    {
        std::lock_guard lock(mutex_);
        if (held_.empty()) {
            return false;
        }
        job = std::move(held_.front());
        held_.pop_front();
    }
    answer(job, std::move(response));
    return true;
}

void RecordingTransport::start(TransportJob job) {
    std::optional<HttpResponse> response;
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(*job.request);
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
    std::lock_guard lock(mutex_);
    held_.push_back(std::move(job));
}

void RecordingTransport::abort(RequestId id) {
    TransportJob job;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::ranges::find(held_, id, &TransportJob::id);
        if (found == held_.end()) {
            return;
        }
        job = std::move(*found);
        held_.erase(found);
    }
    answer(job, HttpResponse::failure(HttpErrorKind::Cancelled, "cancelled"));
}

void RecordingTransport::answer(TransportJob& job, HttpResponse response) {
    if (!response.body.empty() && (!job.onHead || job.onHead(response.status, response.headers))) {
        job.onBody(response.body);
    }
    job.onFinished(TransportResult{response.status, std::move(response.headers), std::move(response.error)});
}

}  // namespace net
