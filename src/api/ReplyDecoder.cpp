/*
 * Turns an HTTP exchange into a JSON value, an error, or neither. Gateway replies pass in turn
 * through the exchange check, the content-type check, decryption with its plain-text fallback, and
 * bounded parsing. The plain and strict decoders share the parser but report unreadable JSON as
 * null instead of an error. Nothing is kept between calls.
 */
#include "api/ReplyDecoder.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "foundation/DES3Util.h"
#include "foundation/Utf8.h"
#include "platform/os/BoundedJson.h"

namespace lumesca::ReplyDecoder {
namespace {

constexpr std::array<std::string_view, 5> kAcceptedContentTypes{"application/json", "text/json",
                                                                "text/javascript", "text/plain", "text/html"};

// Anyone on the plain-HTTP road can answer a command, so a reply is held to the nesting bound like all
// outside text: a reply nested deep enough to exhaust the stack of the code that copies it is malformed.
std::optional<nlohmann::json> parseJson(std::string_view text, TopLevel topLevel) {
    // With ContainersOnly a bare scalar such as 5 or "ok" is refused even though it is valid JSON,
    // and decodeEncrypted then reports it as a parse error.
    auto value = os::parseBoundedJson(text);
    if (value && topLevel == TopLevel::ContainersOnly && !value->is_object() && !value->is_array()) {
        return std::nullopt;
    }
    return value;
}

ApiError parseError(std::size_t length) {
    return ApiError{.kind = ApiError::Kind::Parse,
                    .message = fmt::format("the reply of {} bytes is not JSON", length),
                    .status = 200,
                    .transport = std::nullopt};
}

// An unencrypted reply is one whose text is not empty while its decryption is.
std::string chosenText(std::string_view body) {
    // A body that is not valid UTF-8 never reaches decryption; the empty text returned here makes
    // decodeEncrypted answer null without an error.
    if (!isValidUtf8(body)) {
        return {};
    }
    auto decrypted = DES3Util::decrypt(body);
    // An empty body skips the fallback, and a failed decryption of it ends as empty text below.
    if (!body.empty() && (!decrypted || decrypted->empty())) {
        return std::string(body);
    }
    return decrypted ? std::move(*decrypted) : std::string();
}

}  // namespace

// The match is exact and case-sensitive, so the caller must pass the bare type: "application/json;
// charset=utf-8" would not match.
bool isAcceptedContentType(std::string_view mimeType) {
    for (const std::string_view accepted : kAcceptedContentTypes) {
        if (mimeType == accepted) {
            return true;
        }
    }
    return false;
}

std::optional<ApiError> exchangeError(const net::HttpResponse& response) {
    // Tested before the status, so an exchange that broke off after a 200 still counts as failed.
    if (response.error) {
        return ApiError{.kind = ApiError::Kind::Transport,
                        .message = response.error->message,
                        .status = response.status,
                        .transport = response.error->kind};
    }
    if (response.status < 200 || response.status > 299) {
        return ApiError{.kind = ApiError::Kind::Status,
                        .message = fmt::format("Request failed: status {}", response.status),
                        .status = response.status,
                        .transport = std::nullopt};
    }
    return std::nullopt;
}

Decoded decodeEncrypted(const net::HttpResponse& response, TopLevel topLevel) {
    if (auto error = exchangeError(response)) {
        return {nullptr, std::move(error)};
    }
    // An empty body needs no content type, so a 204 without one passes and ends as null below.
    if (!response.body.empty() && !isAcceptedContentType(response.mimeType())) {
        return {nullptr, ApiError{.kind = ApiError::Kind::ContentType,
                                  .message = fmt::format("Request failed: unacceptable content-type: {}",
                                                         response.contentType()),
                                  .status = response.status,
                                  .transport = std::nullopt}};
    }
    const std::string text = chosenText(response.body);
    if (text.empty() || text == " ") {
        return {nullptr, std::nullopt};
    }
    auto value = parseJson(text, topLevel);
    if (!value) {
        // The length is that of the text handed to the parser, which after decryption can differ
        // from the body's.
        return {nullptr, parseError(text.size())};
    }
    return {std::move(*value), std::nullopt};
}

// Every failure collapses into null, so a caller cannot tell a body that did not decrypt from one
// holding the JSON literal null.
nlohmann::json decryptStrictly(std::string_view body) {
    const std::string text =
        isValidUtf8(body) ? DES3Util::decrypt(body).value_or(std::string()) : std::string();
    if (text.empty()) {
        return nullptr;
    }
    return parseJson(text, TopLevel::AnyValue).value_or(nullptr);
}

// The content type is not checked, and the only errors come from exchangeError: a 200 with an HTML
// page gives null and no error.
Decoded decodePlain(const net::HttpResponse& response) {
    if (auto error = exchangeError(response)) {
        return {nullptr, std::move(error)};
    }
    const auto text = response.utf8Body();
    return {text ? parseJson(*text, TopLevel::AnyValue).value_or(nullptr) : nullptr, std::nullopt};
}

}  // namespace lumesca::ReplyDecoder
