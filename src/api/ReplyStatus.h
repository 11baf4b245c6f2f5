#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Whether a gateway reply reports success: "result" reads "1" or "ret" reads "0", as text or number. Only for
// a command whose replies carry such a code.
bool isReplySuccess(const nlohmann::json& reply);

// Whether a reply says the server refused: it carries "result" or "ret" and neither reads as success, or it is
// no object at all. For a command whose server answers what it did without a code, a reply that carries none
// was taken; only one that says otherwise was not.
bool isReplyRefused(const nlohmann::json& reply);

// What a person reads when a request was refused: the server's own text under `key` ("msg", or "desc" where
// a command writes its reason there), else "请求失败". A reply may carry no text at all (an upload answered
// with an empty body, an error page), and a failure is never told with an empty tip.
inline constexpr std::string_view kRefusalWithoutText = "请求失败";
std::string replyRefusalText(const nlohmann::json& reply, std::string_view key = "msg");

// The text of a tip that tells either outcome from the reply: the server's own under `key`; for a refusal that
// carries none, "请求失败" (replyRefusalText).
std::string replyTipText(const nlohmann::json& reply, std::string_view key = "msg");

// Where an upload's reply says the server keeps the file: the text under `key` ("path" for most uploads),
// nothing when it is absent, null or empty. An upload whose reply names no place has not landed anywhere a
// message could point to, whatever its codes say: it counts as failed.
std::optional<std::string> uploadedPath(const nlohmann::json& reply, std::string_view key = "path");

}  // namespace lumesca
