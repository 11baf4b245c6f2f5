#include "vtrexpress/VTREHttpConnectionManage.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/os/DispatchQueue.h"
#include "vtrexpress/VTREArrayToJson.h"

namespace vtre {
namespace {

constexpr int kStatusOk = 200;
constexpr const char* kUnparsableReply = "数据解析失败";
constexpr const char* kEventsField = "operArray";

// "key=value" pairs joined by "&", raw.
std::string unescapedFormBody(const net::FormFields& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        body.append(key).append("=").append(value).append("&");
    }
    if (!body.empty()) {
        body.pop_back();
    }
    return body;
}

}  // namespace

VTREResponseRes responseForReply(const net::HttpResponse& reply) {
    if (reply.error || reply.status == 0) {
        const std::string message = reply.error ? reply.error->message : "no reply";
        return VTREResponseRes::resWithRespObj_error(std::nullopt, VTREError{"net", 0, message});
    }
    if (reply.status != kStatusOk) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt, VTREError{"", reply.status, reply.body});
    }
    auto parsed = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object() && !parsed.is_array()) {
        return VTREResponseRes::resWithRespObj_error(std::nullopt,
                                                     VTREError{"", kStatusOk, kUnparsableReply});
    }
    return VTREResponseRes::resWithRespObj_error(std::move(parsed), std::nullopt);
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
    client_.send(
        std::move(request),
        [completion = std::move(completion)](net::HttpResponse reply) {
            if (completion) {
                completion(responseForReply(reply));
            }
        },
        net::CompletionTarget::queue(completionQueue_));
}

void VTREHttpConnectionManage::postStatisticsWithEvents_completion(const nlohmann::ordered_json& events,
                                                                   Completion completion) {
    auto json = vtre_toJSONString(events);
    if (!json) {
        if (completion) {
            completionQueue_.async([completion = std::move(completion)] {
                completion(VTREResponseRes::resWithRespObj_error(
                    std::nullopt, VTREError{"", 0, "the events are not a list"}));
            });
        }
        return;
    }
    post_url_paramaters_completion(collectorBaseAddress_, kStatisticsPath, {{kEventsField, std::move(*json)}},
                                   std::move(completion));
}

}  // namespace vtre
