/*
 * Sends the SDK's POST and GET requests and turns each reply into a VTREResponseRes holding either
 * a value or an error. An event upload becomes JSON text in one form field and goes through the
 * general POST, whose reply responseForReply judges; a GET is judged by responseForGetReply, which
 * is more lenient about status and body. Both first ask exchangeError whether a reply came back at
 * all. Completions are delivered through completionQueue_.
 */
#include "vtrexpress/VTREHttpConnectionManage.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/DispatchQueue.h"
#include "vtrexpress/VTREArrayToJson.h"
#include "vtrexpress/VTREUtf8.h"
#include "vtrexpress/VTREUtils.h"

namespace vtre {
namespace {

constexpr int kStatusOk = 200;
constexpr const char* kUnparsableReply = "数据解析失败";
constexpr const char* kEventsField = "operArray";

constexpr const char* kBlankReplyStandIn = "{}";

// "key=value" pairs joined by "&", raw.
std::string unescapedFormBody(const net::FormFields& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        body.append(key).append("=").append(value).append("&");
    }
    // Drops the separator left after the last pair: a=1 and b=2 build "a=1&b=2&" and end as
    // "a=1&b=2". Without fields there is nothing to drop, and pop_back on an empty text would be
    // undefined.
    if (!body.empty()) {
        body.pop_back();
    }
    return body;
}

// The address with the parameters appended. Without parameters only a "?" that waited for them goes: the
// address's last character may be part of its path.
std::string getAddress(const std::string& address, const net::FormFields& paramaters) {
    // For "path?" the field a=1 gives "path?a=1", and no fields give "path".
    if (!paramaters.empty()) {
        return address + unescapedFormBody(paramaters);
    }
    return address.ends_with('?') ? address.substr(0, address.size() - 1) : address;
}

// A failed exchange: the client's error, or "no reply" when nothing came back at all.
std::optional<VTREError> exchangeError(const net::HttpResponse& reply) {
    // Status 0 without an error also counts as a failure; any other status, 404 or 500 included,
    // is a completed exchange left to the callers to judge.
    if (!reply.error && reply.status != 0) {
        return std::nullopt;
    }
    return VTREError{"net", 0, reply.error ? reply.error->message : "no reply"};
}

}  // namespace

VTREResponseRes responseForReply(const net::HttpResponse& reply) {
    if (auto error = exchangeError(reply)) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt, std::move(error));
    }
    if (reply.status != kStatusOk) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt, VTREError{"", reply.status, reply.body});
    }
    auto parsed = os::parseBoundedJson(reply.body);
    // A bare number, text or null is valid JSON but is refused here, just like text that does not
    // parse. The GET accepts such values.
    if (!parsed || (!parsed->is_object() && !parsed->is_array())) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt,
                                                     VTREError{"", kStatusOk, kUnparsableReply});
    }
    return VTREResponseRes::resWithRespObj_error(std::move(*parsed), std::nullopt);
}

VTREResponseRes responseForGetReply(const net::HttpResponse& reply) {
    if (auto error = exchangeError(reply)) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt, std::move(error));
    }
    // The substitute is chosen before parsing, so only a non-blank UTF-8 body that fails to parse
    // reaches the binary case below.
    const bool usable = isUtf8Text(reply.body) && !VTREUtils::isBlankString(reply.body);
    auto parsed = os::parseBoundedJson(usable ? std::string_view(reply.body) : kBlankReplyStandIn);
    if (!parsed) {
        return VTREResponseRes::resWithRespObj_error(
            nlohmann::json::binary(std::vector<std::uint8_t>(reply.body.begin(), reply.body.end())),
            std::nullopt);
    }
    return VTREResponseRes::resWithRespObj_error(std::move(*parsed), std::nullopt);
}

VTREHttpConnectionManage::VTREHttpConnectionManage(net::HttpClient& client,
                                                   os::DispatchQueue& completionQueue,
                                                   std::string collectorBaseAddress)
    : client_(client),
      completionQueue_(completionQueue),
      collectorBaseAddress_(std::move(collectorBaseAddress)) {}

void VTREHttpConnectionManage::post_url_paramaters_completion(const std::string& baseAddress,
                                                              const std::string& path,
                                                              const net::FormFields& paramaters,
                                                              Completion completion) {
    auto request = net::HttpRequest::postRaw(baseAddress + path, unescapedFormBody(paramaters));
    request.timeoutSeconds = kTimeoutSeconds;
    // The handler holds the completion and not this object, so judging a reply does not touch the
    // manager's members.
    client_.send(
        std::move(request),
        [completion = std::move(completion)](net::HttpResponse reply) {
            // Calling an empty std::function throws, hence the check; the request has been sent
            // either way.
            if (completion) {
                completion(responseForReply(reply));
            }
        },
        net::CompletionTarget::queue(completionQueue_));
}

void VTREHttpConnectionManage::get_paramaters_completion(const std::string& address,
                                                         const net::FormFields& paramaters,
                                                         Completion completion) {
    client_.send(
        net::HttpRequest::get(getAddress(address, paramaters)),
        [completion = std::move(completion)](net::HttpResponse reply) {
            if (completion) {
                completion(responseForGetReply(reply));
            }
        },
        net::CompletionTarget::queue(completionQueue_));
}

void VTREHttpConnectionManage::postStatisticsWithEvents_completion(const nlohmann::ordered_json& events,
                                                                   Completion completion) {
    auto json = vtre_toJSONString(events);
    if (!json) {
        if (completion) {
            // Posted to the queue like a real reply rather than called here: when the queue is
            // serial, a caller running on it finishes its current step before the completion runs.
            completionQueue_.async([completion = std::move(completion)] {
                completion(VTREResponseRes::resWithRespObj_error(
                    std::nullopt, VTREError{"", 0, "the events are not a list"}));
            });
        }
        return;
    }
    // The base address is read at each upload, so a change by setCollectorBaseAddress applies to
    // later uploads and leaves requests already sent alone.
    post_url_paramaters_completion(collectorBaseAddress_, kStatisticsPath, {{kEventsField, std::move(*json)}},
                                   std::move(completion));
}

}  // namespace vtre
