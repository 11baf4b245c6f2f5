#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"
#include "platform/net/HttpResponse.h"

// How the client turns an HTTP exchange into the value its callbacks receive. Pure functions: they run on
// the client's processing queue, off the main thread.
namespace lumesca::ReplyDecoder {

struct Decoded {
    nlohmann::json value;  // null for nothing
    std::optional<ApiError> error;
};

enum class TopLevel { AnyValue, ContainersOnly };

// The gateway's replies: the exchange must have succeeded with a 2xx status and, when the body is not empty,
// one of the accepted content types; the body is 3DES-decrypted, or kept as it is when it does not decrypt
// (an unencrypted reply); a single space or nothing gives nothing; anything else must parse as JSON.
Decoded decodeEncrypted(const net::HttpResponse& response, TopLevel topLevel);

// The multipart replies: after decodeEncrypted has accepted the exchange, the raw body decrypted with no
// fallback. Nothing when it does not decrypt or is not JSON.
nlohmann::json decryptStrictly(std::string_view body);

// The plain GETs: any 2xx reply, read in the character set its Content-Type declares (UTF-8 when it
// declares none or one that is unknown) and parsed as JSON without decryption; nothing when it is not JSON.
Decoded decodePlain(const net::HttpResponse& response);

// "application/json", "text/json", "text/javascript", "text/plain", "text/html".
bool isAcceptedContentType(std::string_view mimeType);

// The error of an exchange that ended without a usable reply: no reply at all, or a status outside 2xx.
std::optional<ApiError> exchangeError(const net::HttpResponse& response);

}  // namespace lumesca::ReplyDecoder
