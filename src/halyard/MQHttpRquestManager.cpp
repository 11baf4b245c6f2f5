/*
 * Carries posts, uploads and downloads through their attempts to one final report. The three
 * request builders fill an MQHttpRequset on the caller's thread and hand it to the send-file
 * queue, where enqueueRawHttpRequest starts an attempt and rawHttpRequestCompleted_response_error
 * settles it, by reporting or by queueing another attempt. From that hand-over on the request's
 * fields belong to the queue and need no lock. The shared flag open_ lets retries and replies that
 * outlast the manager end without touching it.
 */
#include "halyard/MQHttpRquestManager.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "halyard/IMLog.h"
#include "halyard/VYImKit.h"
#include "platform/os/BoundedJson.h"

namespace halyard {
namespace {

constexpr std::array<std::string_view, 4> kHttpQueueJsonTypes{"application/json", "text/json", "text/javascript",
                                                              "text/html"};

// What one attempt brought: a reply, or why it failed.
struct HttpQueueOutcome {
    // Empty when the attempt failed; error then holds the reason.
    std::optional<nlohmann::json> reply;
    std::string error;
};

std::string httpQueueFailureText(const net::HttpResponse& response) {
    if (response.error) {
        return std::string(net::toString(response.error->kind)) + ": " + response.error->message;
    }
    return "status " + std::to_string(response.status);
}

HttpQueueOutcome httpQueueReadReply(const net::HttpResponse& response, bool download) {
    if (!response.succeeded()) {
        return {std::nullopt, httpQueueFailureText(response)};
    }
    if (download) {
        // A download's body is not parsed. The empty binary value fills the optional, which is
        // what marks the attempt as successful.
        return {nlohmann::json::binary({}), {}};
    }
    const std::string type = response.mimeType();
    bool accepted = false;
    for (std::string_view acceptedType : kHttpQueueJsonTypes) {
        accepted = accepted || type == acceptedType;
    }
    if (!accepted) {
        return {std::nullopt, "unacceptable content type \"" + type + "\""};
    }
    // A body that does not parse counts as a failed attempt and is retried like a network error.
    std::optional<nlohmann::json> reply = os::parseBoundedJson(response.body);
    if (!reply) {
        return {std::nullopt, "a reply that is no JSON"};
    }
    return {std::move(reply), {}};
}

// Runs on the main loop, as the client reports; the request's own fields belong to the send-file queue, so
// the callback is the one the attempt started with.
net::ProgressHandler httpQueueProgressHandler(const MQHttpRequset& request) {
    return [progress = request.progressBlock, ended = request.ended](const net::TransferProgress& report) {
        // The flag is atomic and shared: dispose sets it on the send-file queue while this handler
        // reads it on the main loop, perhaps after the request itself is gone.
        if (*ended) {
            return;
        }
        IMLog("{} = {} = {}", report.bytes, report.totalBytes, report.expectedBytes);
        progress(static_cast<float>(static_cast<double>(report.totalBytes) /
                                    static_cast<double>(report.expectedBytes)));
    };
}

}  // namespace

MQHttpRquestManager& MQHttpRquestManager::getInstance() {
    static MQHttpRquestManager shared;
    return shared;
}

MQHttpRquestManager::MQHttpRquestManager() {
    // Made first, so the queue the client reports to outlives the client at exit.
    VYImKit::sendFileDispatchQueue();
}

MQHttpRquestManager::~MQHttpRquestManager() {
    // Behind whatever the queue runs now, so no task is still inside the manager when it goes.
    auto& queue = VYImKit::sendFileDispatchQueue();
    const auto close = [open = open_] { *open = false; };
    // Waiting for the queue from one of its own tasks would never end, so there the flag is
    // cleared directly.
    if (queue.isCurrent()) {
        close();
    } else {
        queue.sync(close);
    }
}

// The flag is tested when the task runs, not when it is wrapped, so a retry queued before the
// manager closed does nothing afterwards. The task holds its own share of the flag and can read it
// once the manager is gone.
std::function<void()> MQHttpRquestManager::whileOpen(std::function<void()> task) const {
    return [open = open_, task = std::move(task)] {
        if (*open) {
            task();
        }
    };
}

MQHttpRequsetPtr MQHttpRquestManager::withFinish(MQHttpRequsetPtr request, Finish finish, Progress progress) {
    // The address is copied because dispose clears the request's own. Returning true reports the
    // request as done after its first reply, even when the caller gave no finish callback.
    request->completionBlock = [finish = std::move(finish), url = request->url](const nlohmann::json* reply) {
        if (finish) {
            finish(url, reply);
        }
        return true;
    };
    request->progressBlock = std::move(progress);
    return request;
}

MQHttpRequsetPtr MQHttpRquestManager::doRequestRawHttp_maxRetryCount_postData_finish_progress(
    std::string url, std::int32_t maxRetryCount, net::FormFields postData, Finish finish, Progress progress) {
    auto request = MQHttpRequset::init();
    request->url = std::move(url);
    request->postData = std::move(postData);
    request->maxRetryCount = maxRetryCount;
    start(withFinish(request, std::move(finish), std::move(progress)));
    return request;
}

MQHttpRequsetPtr MQHttpRquestManager::doUploadFile_data_params_filename_finish_progress(
    std::string url, std::string data, net::FormFields params, std::string filename, Finish finish,
    Progress progress) {
    auto request = MQHttpRequset::init();
    request->url = std::move(url);
    request->postData = std::move(params);
    request->fileToUpload = std::move(data);
    request->filename = std::move(filename);
    request->upload = true;
    start(withFinish(request, std::move(finish), std::move(progress)));
    return request;
}

MQHttpRequsetPtr MQHttpRquestManager::doDownloadFile_filename_finish_progress(std::string url,
                                                                             const std::filesystem::path& path,
                                                                             Finish finish, Progress progress) {
    auto request = MQHttpRequset::init();
    request->url = std::move(url);
    request->filename = path.string();
    request->download = true;
    start(withFinish(request, std::move(finish), std::move(progress)));
    return request;
}

void MQHttpRquestManager::start(const MQHttpRequsetPtr& request) {
    // The task holds the request, so it runs on even if the caller drops the token.
    VYImKit::dispatchOnSendFileQueue(whileOpen([this, request] { enqueueRawHttpRequest(request); }));
}

void MQHttpRquestManager::cancelRequestByToken(const MQHttpRequsetPtr& token) {
    cancelRequestByToken_softCancel(token, false);
}

void MQHttpRquestManager::cancelRequestByToken_softCancel(const MQHttpRequsetPtr& token, bool) {
    if (!token) {
        return;
    }
    VYImKit::dispatchOnSendFileQueue([token] { token->cancel(); });
}

void MQHttpRquestManager::enqueueRawHttpRequest(const MQHttpRequsetPtr& request) {
    // A cancel during the retry delay finds no exchange to stop; the waiting retry ends here
    // instead.
    if (request->cancelled) {
        return;
    }
    net::HttpRequest http;
    if (request->download) {
        http = net::HttpRequest::download(request->url, request->filename);
        http.timeoutSeconds = kTransferTimeoutSeconds;
    } else if (request->fileToUpload) {
        std::vector<net::MultipartPart> parts;
        for (const auto& [name, value] : request->postData) {
            parts.push_back(net::MultipartPart::text(name, value));
        }
        // The fields and the file's bytes stay in the request, because a retry builds the whole
        // body again from them.
        parts.push_back(net::MultipartPart::file(kFilePartName, request->filename, kFilePartType, *request->fileToUpload));
        http = net::HttpRequest::postMultipart(request->url, std::move(parts));
        http.timeoutSeconds = kTransferTimeoutSeconds;
    } else {
        http = net::HttpRequest::postForm(request->url, request->postData);
        http.timeoutSeconds = kPostTimeoutSeconds;
    }
    // The flag is tested before anything reached through this, since the reply may come after the
    // manager has closed. Holding the request keeps it alive for the length of the exchange.
    auto completion = [this, open = open_, request](net::HttpResponse response) {
        if (!*open) {
            return;
        }
        // The reply may already be waiting on the queue when a cancel runs, too late for the
        // client to stop it.
        if (request->cancelled) {
            request->dispose();
            return;
        }
        HttpQueueOutcome outcome = httpQueueReadReply(response, request->download);
        // Exactly one of the two pointers is set. Both point into the local outcome, so they hold
        // only for the length of this call.
        rawHttpRequestCompleted_response_error(request, outcome.reply ? &*outcome.reply : nullptr,
                                               outcome.reply ? nullptr : &outcome.error);
    };
    if (request->progressBlock) {
        // The outcome passes through the main loop behind the progress reports the client posted there, so
        // the last report is heard before the request ends and drops whatever comes later.
        const auto direction = request->upload ? net::TransferDirection::Upload : net::TransferDirection::Download;
        request->realManager = client_.sendReportingProgress(
            std::move(http), direction, httpQueueProgressHandler(*request),
            [completion = std::move(completion)](net::HttpResponse response) mutable {
                VYImKit::sendFileDispatchQueue().async(
                    [completion = std::move(completion), response = std::move(response)]() mutable {
                        completion(std::move(response));
                    });
            });
    } else {
        // With no progress reports to wait for, the outcome goes straight to the send-file queue
        // without passing through the main loop.
        request->realManager =
            client_.send(std::move(http), std::move(completion), net::CompletionTarget::queue(VYImKit::sendFileDispatchQueue()));
    }
    IMLog("{}", request->url);
}

void MQHttpRquestManager::rawHttpRequestCompleted_response_error(const MQHttpRequsetPtr& request,
                                                                 const nlohmann::json* reply,
                                                                 const std::string* error) {
    if (request->cancelled) {
        request->dispose();
        return;
    }
    // This exchange is over, so a cancel during the retry delay must not hand its id to the
    // client.
    request->realManager.reset();
    ++request->retryCount;
    if (!error) {
        // The callback's answer decides whether the request is let go of now. One that answers
        // false keeps its fields until the count reaches 3; no new attempt is started for it here.
        const bool done = request->completionBlock ? request->completionBlock(reply) : true;
        if (done || request->retryCount >= MQHttpRequset::kDefaultMaxRetryCount) {
            request->dispose();
        }
        return;
    }
    IMLog("Http error: {}", *error);
    // With a maximum of 3, the first two failures leave the count at 1 and 2 and queue a retry;
    // the third makes it 3 and falls through to the null report. With -1 the count is not looked
    // at.
    if (request->maxRetryCount == MQHttpRequset::kUnlimitedRetries || request->retryCount < request->maxRetryCount) {
        VYImKit::sendFileDispatchQueue().asyncAfter(kRetryDelaySeconds,
                                                    whileOpen([this, request] { enqueueRawHttpRequest(request); }));
        return;
    }
    if (request->completionBlock) {
        request->completionBlock(nullptr);
    }
    request->dispose();
}

}  // namespace halyard
