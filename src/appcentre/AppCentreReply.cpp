/*
 * Reads the message and the data out of a server reply, whatever its shape.
 */
#include "appcentre/AppCentreReply.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"

namespace lumesca::AppCentreReply {

std::string message(const nlohmann::json& reply) {
    return replyTipText(reply);
}

const nlohmann::json& data(const nlohmann::json& reply) {
    // Static, because the function returns a reference that must outlive the call.
    static const nlohmann::json kAppCentreNoData;
    if (!reply.is_object()) {
        return kAppCentreNoData;
    }
    const auto found = reply.find("data");
    return found == reply.end() ? kAppCentreNoData : *found;
}

}  // namespace lumesca::AppCentreReply
