#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether a gateway reply reports success: "result" reads "1" or "ret" reads "0", as text or number.
bool isReplySuccess(const nlohmann::json& reply);

// The server's own text of a refusal ("msg"), empty when the reply carries none or null.
std::string replyRefusalText(const nlohmann::json& reply);

// Where an upload's reply says the server keeps the file: the text under `key` ("path" for most uploads),
// nothing when it is absent, null or empty. An upload whose reply names no place has not landed anywhere a
// message could point to, whatever its codes say: it counts as failed.
std::optional<std::string> uploadedPath(const nlohmann::json& reply, std::string_view key = "path");

}  // namespace lumesca
