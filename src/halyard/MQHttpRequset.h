#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/FormEncoding.h"
#include "platform/net/Transport.h"

namespace halyard {

// One HTTP exchange of the chat kit, from its first attempt to its end; the caller keeps it as the token to
// cancel it by. Its fields are touched on the send-file queue only (the builders hand it there at once), so
// an outcome, a retry and a cancel never race.
class MQHttpRequset {
  public:
    // Answers whether the request is done; the reply is the JSON of a post or upload, an empty byte buffer
    // for a finished download, null after the last failed attempt.
    using Completion = std::function<bool(const nlohmann::json* reply)>;
    using Progress = std::function<void(float fraction)>;

    static constexpr std::int32_t kDefaultMaxRetryCount = 3;
    static constexpr std::int32_t kUnlimitedRetries = -1;

    static std::shared_ptr<MQHttpRequset> init() { return std::make_shared<MQHttpRequset>(); }

    std::string url;
    net::FormFields postData;
    std::optional<std::string> fileToUpload;  // an upload when present
    // The file part's name of an upload; the local path of a download.
    std::string filename;
    bool upload = false;
    bool download = false;  // so a retry fetches the file again rather than posting
    std::int32_t retryCount = 0;
    std::int32_t maxRetryCount = kDefaultMaxRetryCount;
    bool cancelled = false;
    Completion completionBlock;
    Progress progressBlock;
    // The exchange of the attempt under way.
    std::optional<net::RequestId> realManager;
    // Set once the request has ended; progress reports, which run on the main loop, read it to drop what
    // comes after the end.
    const std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    // Stops the attempt under way; the request never finishes after this.
    void cancel();
    // Lets go of what the request no longer needs once it has ended; the form and the completion stay.
    void dispose();
};

using MQHttpRequsetPtr = std::shared_ptr<MQHttpRequset>;

}  // namespace halyard
