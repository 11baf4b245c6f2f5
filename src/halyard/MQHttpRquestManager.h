#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "halyard/MQHttpRequset.h"
#include "platform/net/HttpClient.h"

namespace halyard {

// Runs the chat kit's HTTP exchanges (its client calls, uploads and downloads), tries a failed attempt
// again one second later on the process clock, and reports each request's end once, on the kit's send-file
// queue: with the reply, or with none after the last allowed attempt. A cancelled request never reports.
//
// A reply counts when its status is 2xx and it is JSON ("application/json", "text/json",
// "text/javascript" or "text/html"); anything else is a failed attempt. Posts time out after 10 s, uploads
// and downloads after 60 s. A progress callback hears, on the main loop while the bytes move, the fraction
// of the request body sent (uploads) or of the reply received (posts and downloads), a few percent at a
// time; nothing once the request has ended.
//
// Safe from any thread.
class MQHttpRquestManager {
  public:
    // (url, reply or null): the reply as MQHttpRequset::Completion describes it.
    using Finish = std::function<void(const std::string& url, const nlohmann::json* reply)>;
    using Progress = MQHttpRequset::Progress;

    static constexpr double kPostTimeoutSeconds = 10.0;
    static constexpr double kTransferTimeoutSeconds = 60.0;
    static constexpr double kRetryDelaySeconds = 1.0;
    static constexpr const char* kFilePartName = "filedata";
    static constexpr const char* kFilePartType = "image/jpg";

    static MQHttpRquestManager& getInstance();

    MQHttpRquestManager(const MQHttpRquestManager&) = delete;
    MQHttpRquestManager& operator=(const MQHttpRquestManager&) = delete;
    // At exit the send-file queue outlives the manager and may still run its retries and replies: from
    // here on they do nothing instead of using the client that is going away.
    ~MQHttpRquestManager();

    // A form post; maxRetryCount attempts (-1: until it succeeds or is cancelled).
    MQHttpRequsetPtr doRequestRawHttp_maxRetryCount_postData_finish_progress(std::string url,
                                                                              std::int32_t maxRetryCount,
                                                                              net::FormFields postData,
                                                                              Finish finish, Progress progress);
    // A multipart post of the fields and one file part, 3 attempts.
    MQHttpRequsetPtr doUploadFile_data_params_filename_finish_progress(std::string url, std::string data,
                                                                        net::FormFields params,
                                                                        std::string filename, Finish finish,
                                                                        Progress progress);
    // A GET whose body replaces the file at `path`, 3 attempts.
    MQHttpRequsetPtr doDownloadFile_filename_finish_progress(std::string url, const std::filesystem::path& path,
                                                              Finish finish, Progress progress);

    // On the send-file queue; a null token is ignored. Soft or not, a cancel is a cancel.
    void cancelRequestByToken(const MQHttpRequsetPtr& token);
    void cancelRequestByToken_softCancel(const MQHttpRequsetPtr& token, bool softCancel);

    // Both on the send-file queue: start one attempt; take the outcome of one.
    void enqueueRawHttpRequest(const MQHttpRequsetPtr& request);
    void rawHttpRequestCompleted_response_error(const MQHttpRequsetPtr& request, const nlohmann::json* reply,
                                                const std::string* error);

    net::HttpClient& httpClient() { return client_; }

  private:
    MQHttpRquestManager();

    static MQHttpRequsetPtr withFinish(MQHttpRequsetPtr request, Finish finish, Progress progress);
    void start(const MQHttpRequsetPtr& request);
    // `task`, while the manager is there; the flag is read and cleared on the send-file queue only.
    std::function<void()> whileOpen(std::function<void()> task) const;

    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    net::HttpClient client_;
};

}  // namespace halyard
