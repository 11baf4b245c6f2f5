/*
 * Carries one request's reply from the transport to its completion. prepareBody() opens a
 * download's file, receive() passes each chunk to the sink, the file or memory, and conclude()
 * builds the response that deliver() hands to the completion's target. A refused body is
 * remembered in bodyFailure_, which takes precedence over the transport's own error. A single
 * atomic claim moves from Open to Delivered or Cancelled, so a completion and a successful cancel
 * exclude each other.
 */
#include "platform/net/Exchange.h"

#include <string>

#include "platform/os/Dispatch.h"

namespace net {

Exchange::Exchange(RequestId id, HttpRequest request, Completion completion, CompletionTarget target,
                   bool counted, std::shared_ptr<BodySink> sink, ProgressWatch progress)
    : id_(id),
      request_(std::make_shared<const HttpRequest>(std::move(request))),
      completion_(std::move(completion)),
      target_(target),
      counted_(counted),
      sink_(std::move(sink)),
      progressHandler_(std::move(progress.handler)),
      progressThrottle_(progress.direction) {}

void Exchange::receiveProgress(const TransferCounts& counts) {
    if (sink_ && sinkBegun_) {
        sink_->tick();
    }
    if (!progressHandler_ || cancelled()) {
        return;
    }
    if (const auto report = progressThrottle_.advance(counts)) {
        // The captured pointer keeps the exchange alive until the main loop gets to the task. A
        // cancel may arrive in between, hence the second check.
        os::dispatch_main([self = shared_from_this(), progress = *report] {
            if (!self->cancelled()) {
                self->progressHandler_(progress);
            }
        });
    }
}

bool Exchange::receiveHead(int status, const HttpHeaders& headers) {
    if (!sink_ || sinkBegun_) {
        return true;
    }
    // Set before begin() is called, so conclude() does not begin a sink again after it has refused
    // the reply.
    sinkBegun_ = true;
    if (!sink_->begin(status, headers)) {
        bodyFailure_ = "the body's receiver refused the reply";
        return false;
    }
    return true;
}

bool Exchange::prepareBody() {
    if (!request_->isDownload()) {
        return true;
    }
    file_ = std::make_unique<DownloadFile>(request_->downloadPath);
    if (!file_->isOpen()) {
        bodyFailure_ = file_->failure();
        file_.reset();
        return false;
    }
    return true;
}

bool Exchange::receive(std::string_view chunk) {
    // A sink takes precedence over file and memory, and the size limit below does not apply to it.
    if (sink_) {
        if (!sink_->write(chunk)) {
            bodyFailure_ = "the body's receiver stopped the transfer";
            return false;
        }
        return true;
    }
    if (!file_) {
        // Zero means no limit. The check comes before the append: with a limit of 100 and 90 bytes
        // held, a chunk of 10 fits and one of 11 is refused.
        if (request_->maxBodyBytes > 0 && body_.size() + chunk.size() > request_->maxBodyBytes) {
            bodyFailure_ = "the reply is larger than " + std::to_string(request_->maxBodyBytes) + " bytes";
            return false;
        }
        body_.append(chunk);
        return true;
    }
    if (!file_->write(chunk)) {
        bodyFailure_ = file_->failure();
        return false;
    }
    return true;
}

HttpResponse Exchange::conclude(TransportResult result) {
    HttpResponse response;
    response.status = result.status;
    response.headers = std::move(result.headers);
    response.error = std::move(result.error);
    response.url = result.url.empty() ? request_->url : std::move(result.url);
    if (!bodyFailure_.empty()) {
        // The transfer stopped because its body was refused: that is the reason, not the transport's word
        // for the stop.
        response.error = HttpError{HttpErrorKind::Other, bodyFailure_};
    }
    if (sink_) {
        // A reply without a body still tells the sink what came; end() closes whatever it holds before
        // the completion can run.
        if (!sinkBegun_) {
            sinkBegun_ = true;
            sink_->begin(response.status, response.headers);
        }
        sink_->end();
        return response;
    }
    if (!request_->isDownload()) {
        response.body = std::move(body_);
        return response;
    }
    // There is no file if prepareBody() could not create it.
    if (file_ && response.succeeded()) {
        if (file_->commit()) {
            response.downloadedFile = request_->downloadPath;
        } else {
            response.error = HttpError{HttpErrorKind::Other, file_->failure()};
        }
    }
    file_.reset();  // an uncommitted download removes its temporary file here
    return response;
}

void Exchange::deliver(HttpResponse response, std::function<void()> afterwards) {
    // Already cancelled, so nothing is dispatched and `afterwards` runs on the calling thread.
    if (cancelled()) {
        afterwards();
        return;
    }
    // The completion moves into the task, so whatever it holds is released on the thread it ran on.
    target_.dispatch([self = shared_from_this(), completion = std::move(completion_),
                      response = std::move(response), afterwards = std::move(afterwards)]() mutable {
        // The claim is made only when the task runs, so a cancel can still win while the response
        // waits on its target. `afterwards` runs either way.
        if (self->claimDelivery()) {
            completion(std::move(response));
        }
        afterwards();
    });
}

bool Exchange::claimCancellation() {
    // A failed exchange overwrites this local with the current claim, so it is made afresh for
    // each call. A second cancel finds Cancelled, not Open, and returns false.
    Claim open = Claim::Open;
    return claim_.compare_exchange_strong(open, Claim::Cancelled);
}

bool Exchange::claimDelivery() {
    Claim open = Claim::Open;
    return claim_.compare_exchange_strong(open, Claim::Delivered);
}

}  // namespace net
