#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "platform/os/TextTrim.h"

namespace net {
namespace {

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
            !equalsIgnoringCase(os::trimWhitespace(parameter.substr(0, equals)), "charset")) {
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

struct CharsetConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::string_view toString(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::Timeout:
            return "timeout";
        case HttpErrorKind::Cancelled:
            return "cancelled";
        case HttpErrorKind::Connection:
            return "connection";
        case HttpErrorKind::Tls:
            return "TLS";
        case HttpErrorKind::Other:
            break;
    }
    return "other";
}

std::string HttpResponse::contentType() const {
    return headers.get("Content-Type").value_or("");
}

std::string HttpResponse::mimeType() const {
    std::string type = contentType();
    type.erase(std::min(type.find(';'), type.size()));
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!type.empty() && isSpace(type.back())) {
        type.pop_back();
    }
    type.erase(0, std::min(type.find_first_not_of(" \t"), type.size()));
    std::ranges::transform(type, type.begin(),
                           [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return type;
}

HttpResponse HttpResponse::failure(HttpErrorKind kind, std::string message) {
    HttpResponse response;
    response.error = HttpError{kind, std::move(message)};
    return response;
}

std::optional<std::string> HttpResponse::utf8Body() const {
    const auto charset = declaredCharset(contentType());
    if (!charset) {
        return body;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, CharsetConverterCloser> converter(ucnv_open(charset->c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        return body;  // a character set ICU does not know
    }
    if (std::string_view(ucnv_getName(converter.get(), &status)) == "UTF-8") {
        return body;
    }
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    // A byte that is not of the set fails the reading, as a malformed UTF-8 reply fails its parse.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const icu::UnicodeString text(body.data(), static_cast<std::int32_t>(body.size()), converter.get(),
                                  status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace net
