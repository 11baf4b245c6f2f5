/*
 * Reads the outcome of a gateway reply from its codes and picks the text or path to go with it.
 * Success and refusal are not opposites: an object with neither code, such as {"msg":"x"}, is
 * neither, so callers must choose the test that suits their command.
 */
#include "api/ReplyStatus.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/ValueText.h"

namespace lumesca {
namespace {

// Comparing text forms lets the number 1 and the string "1" match alike; an absent key never
// matches.
bool replyFieldReads(const nlohmann::json& reply, std::string_view key, std::string_view expected) {
    const auto found = reply.find(key);
    return found != reply.end() && textForm(*found) == expected;
}

}  // namespace

bool isReplySuccess(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    // One good code is enough: {"result":0,"ret":0} is a success.
    return replyFieldReads(reply, "result", "1") || replyFieldReads(reply, "ret", "0");
}

bool isReplyRefused(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return true;
    }
    return (reply.contains("result") || reply.contains("ret")) && !isReplySuccess(reply);
}

std::string replyRefusalText(const nlohmann::json& reply, std::string_view key) {
    std::string text = stringForKey(reply, key);
    return text.empty() ? std::string(kRefusalWithoutText) : text;
}

std::string replyTipText(const nlohmann::json& reply, std::string_view key) {
    // A success without text gives an empty tip; only refusals get the fallback.
    return isReplySuccess(reply) ? stringForKey(reply, key) : replyRefusalText(reply, key);
}

std::optional<std::string> uploadedPath(const nlohmann::json& reply, std::string_view key) {
    auto path = dtoStringForKey(reply, key);
    if (path && path->empty()) {
        path.reset();
    }
    return path;
}

}  // namespace lumesca
