#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/net/FormEncoding.h"
#include "vtrexpress/VTREResponseRes.h"

namespace net {
class HttpClient;
struct HttpResponse;
}  // namespace net

namespace os {
class DispatchQueue;
}  // namespace os

namespace vtre {

// The statistics SDK's own small HTTP layer, apart from the app's server client. Requests go through
// `client`; each completion runs on `completionQueue`, which must outlive the requests (or the client must
// be destroyed first, cancelling them). Requests are neither queued nor retried here; several may be in
// flight at once, and nothing orders their completions. Not thread-safe: the SDK uses it from its queue.
class VTREHttpConnectionManage {
  public:
    using Completion = std::function<void(VTREResponseRes response)>;

    static constexpr double kTimeoutSeconds = 30.0;
    static constexpr const char* kStatisticsPath = "/statistic/log/userBehaviorBatch";

    // `collectorBaseAddress` is the statistics collector's scheme, host and port: "https://host:9300".
    VTREHttpConnectionManage(net::HttpClient& client, os::DispatchQueue& completionQueue,
                             std::string collectorBaseAddress);

    // POSTs to `baseAddress` followed directly by `path`, within 30 s, with the body "key=value&key=value"
    // in the parameters' order, neither escaped (the collector reads it so), and no Content-Type field.
    // The completion may be empty; the request is sent all the same.
    void post_url_paramaters_completion(const std::string& baseAddress, const std::string& path,
                                        const net::FormFields& paramaters, Completion completion);

    // GETs `address` followed directly by "key=value&key=value" in the parameters' order, raw (no "?" is
    // added: an address meant to take parameters ends with one), with the HTTP client's default time-out; an
    // address without parameters loses a trailing "?". The completion gets the failed exchange's error, or
    // else, whatever the status, the body parsed as JSON (a blank body or one that is not UTF-8 reads as {}),
    // or the body's bytes as a JSON binary value when they are not JSON; never an error then.
    void get_paramaters_completion(const std::string& address, const net::FormFields& paramaters,
                                   Completion completion);

    // Uploads the events, an array of event records oldest first, as "operArray=" followed by their
    // compact JSON with sorted keys, to the collector's batch path.
    void postStatisticsWithEvents_completion(const nlohmann::ordered_json& events, Completion completion);

    const std::string& collectorBaseAddress() const { return collectorBaseAddress_; }
    void setCollectorBaseAddress(std::string address) { collectorBaseAddress_ = std::move(address); }

  private:
    net::HttpClient& client_;
    os::DispatchQueue& completionQueue_;
    std::string collectorBaseAddress_;
};

// How the transport judges a reply: a failed exchange gives its error (domain "net"); status 200 with a
// JSON object or array as UTF-8 text gives that value; status 200 with anything else (an empty body
// included) gives the error 200 "数据解析失败"; any other status gives an error with that status as code and
// the body as description.
VTREResponseRes responseForReply(const net::HttpResponse& reply);

// How the GET judges a reply (see get_paramaters_completion).
VTREResponseRes responseForGetReply(const net::HttpResponse& reply);

}  // namespace vtre
