/*
 * Offers sending, blocking fetches and cancellation on top of a RequestScheduler, which is built
 * over the client's transport. The sending methods all go through submit() and differ in the sink,
 * progress watch and admission they pass. fetch() waits on a future that its completion fulfils
 * and cancels the request when the time runs out. Limits, counts and the extra certificate
 * authority are kept by the scheduler.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "platform/net/CurlTransport.h"
#include "platform/net/RequestScheduler.h"

namespace net {
namespace {

// Gives an empty path when the variable is unset. It is read once for each client, during
// construction.
std::filesystem::path certificateAuthorityFromEnvironment() {
    const char* path = std::getenv("LUMESCA_CA_FILE");
    return path ? std::filesystem::path(path) : std::filesystem::path();
}

// Waits on std::future take a duration that must not overflow the steady clock.
constexpr double kLongestWaitSeconds = 24.0 * 3600.0;

}  // namespace

HttpClient::HttpClient() : HttpClient(std::make_shared<CurlTransport>()) {}

// The scheduler is built from *transport_, so transport_ has to be declared before scheduler_ in
// the class.
HttpClient::HttpClient(std::shared_ptr<Transport> transport)
    : transport_(std::move(transport)),
      scheduler_(std::make_shared<RequestScheduler>(*transport_, kDefaultMaxConcurrentRequests,
                                                    certificateAuthorityFromEnvironment())) {}

HttpClient::~HttpClient() {
    scheduler_->close();
    // Releasing the transport may join its worker thread, which first reports the aborted exchanges to the
    // (closed) scheduler; the scheduler itself goes last.
    transport_.reset();
}

RequestId HttpClient::send(HttpRequest request, Completion completion, CompletionTarget target) {
    return scheduler_->submit(std::move(request), std::move(completion), target,
                              RequestScheduler::Admission::Queued);
}

RequestId HttpClient::sendReportingProgress(HttpRequest request, TransferDirection direction,
                                            ProgressHandler progress, Completion completion,
                                            CompletionTarget target) {
    return scheduler_->submit(std::move(request), std::move(completion), target,
                              RequestScheduler::Admission::Queued, nullptr,
                              ProgressWatch{direction, std::move(progress)});
}

RequestId HttpClient::stream(HttpRequest request, std::shared_ptr<BodySink> sink, Completion completion,
                             CompletionTarget target) {
    // The sink receives the body, so no download file should be created beside it.
    request.downloadPath.clear();
    return scheduler_->submit(std::move(request), std::move(completion), target,
                              RequestScheduler::Admission::Queued, std::move(sink));
}

HttpResponse HttpClient::fetch(HttpRequest request, double timeoutSeconds) {
    // Brings the time-out into 0 to 86400 seconds: -5 becomes 0 and 100000 becomes 86400. The
    // request and the wait below use the same value.
    const double wait = std::clamp(timeoutSeconds, 0.0, kLongestWaitSeconds);
    request.timeoutSeconds = wait;
    // Shared because std::function needs a copyable callable, which a lambda holding a promise
    // itself is not, and because the completion may outlive this call.
    auto reply = std::make_shared<std::promise<HttpResponse>>();
    auto answer = reply->get_future();
    // The calling thread blocks below, so the completion must not depend on that thread to run.
    const RequestId id = scheduler_->submit(
        std::move(request), [reply](HttpResponse response) { reply->set_value(std::move(response)); },
        CompletionTarget::workerThread(), RequestScheduler::Admission::Immediate);
    // The time-out is reported only if the cancel succeeds. If it does not, the completion has
    // already claimed the reply, and get() waits for the value it is about to set.
    if (answer.wait_for(std::chrono::duration<double>(wait)) != std::future_status::ready && cancel(id)) {
        return HttpResponse::failure(HttpErrorKind::Timeout, "no reply within the time-out");
    }
    return answer.get();
}

bool HttpClient::cancel(RequestId id) {
    return scheduler_->cancel(id);
}

void HttpClient::setMaxConcurrentRequests(std::size_t limit) {
    scheduler_->setLimit(limit);
}

std::size_t HttpClient::maxConcurrentRequests() const {
    return scheduler_->limit();
}

std::size_t HttpClient::runningCount() const {
    return scheduler_->runningCount();
}

std::size_t HttpClient::queuedCount() const {
    return scheduler_->queuedCount();
}

bool HttpClient::setExtraCertificateAuthority(const std::filesystem::path& pemFile) {
    std::error_code error;
    // An empty path skips the check and is passed on as it is. With the error argument, a path
    // that cannot be examined counts as no regular file instead of throwing.
    if (!pemFile.empty() && !std::filesystem::is_regular_file(pemFile, error)) {
        return false;
    }
    scheduler_->setExtraCertificateAuthority(pemFile);
    return true;
}

std::filesystem::path HttpClient::extraCertificateAuthority() const {
    return scheduler_->extraCertificateAuthority();
}

}  // namespace net
