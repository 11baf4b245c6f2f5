/*
 * Turns one JSON record into a topic value, reading it under the four key names the caller passes
 * and building the page address from the id.
 */
#include "city/NewsTopicDetail.h"

#include <nlohmann/json.hpp>

#include "api/ApiEndpoints.h"
#include "foundation/DataGetters.h"

namespace lumesca {

NewsTopicDetail NewsTopicDetail::initWithData_KeyId_KeyTitle_KeyTime_KeyImg(const nlohmann::json& data,
                                                                            std::string_view keyId,
                                                                            std::string_view keyTitle,
                                                                            std::string_view keyTime,
                                                                            std::string_view keyImg) {
    NewsTopicDetail detail;
    // A key that yields no text leaves an empty string, so callers cannot tell an absent field
    // from an empty one.
    detail.topicid = dtoStringForKey(data, keyId).value_or(std::string());
    detail.title = dtoStringForKey(data, keyTitle).value_or(std::string());
    detail.time = dtoStringForKey(data, keyTime).value_or(std::string());
    detail.thumbnail = dtoStringForKey(data, keyImg).value_or(std::string());
    // Needs topicid filled first; an empty id still gives an address, ending in "?aid=".
    detail.url = ApiEndpoints::gatewayHost("api/client/htdetailview") + "?aid=" + detail.topicid;
    return detail;
}

}  // namespace lumesca
