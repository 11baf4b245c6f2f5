#include "api/ReplyDecoder.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include <fmt/format.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "foundation/DES3Util.h"
#include "foundation/Log.h"
#include "foundation/Utf8.h"
#include "platform/net/HttpHeaders.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/TextTrim.h"

namespace lumesca::ReplyDecoder {
namespace {

constexpr std::array<std::string_view, 5> kAcceptedContentTypes{"application/json", "text/json",
                                                                "text/javascript", "text/plain", "text/html"};

// Anyone on the plain-HTTP road can answer a command, so a reply is held to the nesting bound like all
// outside text: a reply nested deep enough to exhaust the stack of the code that copies it is malformed.
std::optional<nlohmann::json> parseJson(std::string_view text, TopLevel topLevel) {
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
    if (!isValidUtf8(body)) {
        return {};
    }
    auto decrypted = DES3Util::decrypt(body);
    if (!body.empty() && (!decrypted || decrypted->empty())) {
        return std::string(body);
    }
    return decrypted ? std::move(*decrypted) : std::string();
}

// The "charset" parameter of a Content-Type field, without quotes; nothing when it names none.
std::optional<std::string> declaredCharset(std::string_view contentType) {
    std::size_t parameterStart = contentType.find(';');
    while (parameterStart != std::string_view::npos) {
        std::string_view parameter = contentType.substr(parameterStart + 1);
        const auto parameterEnd = parameter.find(';');
        parameterStart =
            parameterEnd == std::string_view::npos ? parameterEnd : parameterStart + 1 + parameterEnd;
        parameter = parameter.substr(0, parameterEnd);
        const auto equals = parameter.find('=');
        if (equals == std::string_view::npos ||
            !net::equalsIgnoringCase(os::trimWhitespace(parameter.substr(0, equals)), "charset")) {
            continue;
        }
        std::string_view value = os::trimWhitespace(parameter.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty()) {
            return std::string(value);
        }
    }
    return std::nullopt;
}

struct ReplyConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The body as UTF-8 text, read in the character set the reply declares. A reply that declares none, or one
// ICU does not know, is taken as UTF-8 as it is. Nothing when the bytes are not text of the declared set.
std::optional<std::string> plainReplyText(const net::HttpResponse& response) {
    const auto charset = declaredCharset(response.contentType());
    if (!charset) {
        return response.body;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ReplyConverterCloser> converter(ucnv_open(charset->c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        LOG_DEBUG("the reply's character set {} is unknown; read as UTF-8", *charset);
        return response.body;
    }
    if (std::string_view(ucnv_getName(converter.get(), &status)) == "UTF-8") {
        return response.body;
    }
    if (response.body.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    // A byte that is not of the set fails the reading, as a malformed UTF-8 reply fails its parse.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const icu::UnicodeString text(response.body.data(), static_cast<std::int32_t>(response.body.size()),
                                  converter.get(), status);
    if (U_FAILURE(status)) {
        LOG_DEBUG("reply of {} bytes is not {} text", response.body.size(), *charset);
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace

bool isAcceptedContentType(std::string_view mimeType) {
    for (const std::string_view accepted : kAcceptedContentTypes) {
        if (mimeType == accepted) {
            return true;
        }
    }
    return false;
}

std::optional<ApiError> exchangeError(const net::HttpResponse& response) {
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
    if (!response.body.empty() && !isAcceptedContentType(response.mimeType())) {
        return {nullptr, ApiError{.kind = ApiError::Kind::ContentType,
                                  .message = fmt::format("Request failed: unacceptable content-type: {}",
                                                         response.contentType()),
                                  .status = response.status,
                                  .transport = std::nullopt}};
    }
    const std::string text = chosenText(response.body);
    LOG_DEBUG("reply of {} bytes, {} bytes as text", response.body.size(), text.size());
    if (text.empty() || text == " ") {
        return {nullptr, std::nullopt};
    }
    auto value = parseJson(text, topLevel);
    if (!value) {
        return {nullptr, parseError(text.size())};
    }
    return {std::move(*value), std::nullopt};
}

nlohmann::json decryptStrictly(std::string_view body) {
    const std::string text =
        isValidUtf8(body) ? DES3Util::decrypt(body).value_or(std::string()) : std::string();
    if (text.empty()) {
        return nullptr;
    }
    return parseJson(text, TopLevel::AnyValue).value_or(nullptr);
}

Decoded decodePlain(const net::HttpResponse& response) {
    if (auto error = exchangeError(response)) {
        return {nullptr, std::move(error)};
    }
    const auto text = plainReplyText(response);
    return {text ? parseJson(*text, TopLevel::AnyValue).value_or(nullptr) : nullptr, std::nullopt};
}

}  // namespace lumesca::ReplyDecoder
