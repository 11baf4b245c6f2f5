/*
 * Tells whether a parsed reply carries a numeric "ret" of zero; text, a missing key or a reply
 * that is no object gives false.
 */
#include "account/AccountReply.h"

#include <nlohmann/json.hpp>

namespace lumesca {

bool isNumericRetZero(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto ret = reply.find("ret");
    return ret != reply.end() && ret->is_number() && *ret == 0;
}

}  // namespace lumesca
