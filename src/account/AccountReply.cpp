#include "account/AccountReply.h"

#include <nlohmann/json.hpp>

#include "account/RegisterListModels.h"

namespace lumesca {

bool isAccountReplySuccess(const nlohmann::json& reply) {
    return registerStringForKey(reply, "result") == "1" || registerStringForKey(reply, "ret") == "0";
}

bool isNumericRetZero(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto ret = reply.find("ret");
    return ret != reply.end() && ret->is_number() && *ret == 0;
}

}  // namespace lumesca
