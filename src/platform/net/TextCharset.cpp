/*
 * Converts text between UTF-8 and the character sets ICU knows, and picks a set's name out of a
 * Content-Type field. Both conversions open a converter of their own for the call and go through a
 * UTF-16 icu::UnicodeString, so no state is kept between calls.
 */
#include "platform/net/TextCharset.h"

#include <cstdint>
#include <limits>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "platform/net/HttpHeaders.h"
#include "platform/os/TextTrim.h"

namespace net {
namespace {

struct CharsetConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::optional<std::string> utf8FromCharset(std::string_view bytes, std::string_view charset,
                                           InvalidCharsetBytes invalid) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, CharsetConverterCloser> converter(
        ucnv_open(std::string(charset).c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        return std::string(bytes);
    }
    // ICU gives its canonical name here, so an alias such as "utf8" matches too; the bytes then go
    // back undecoded, even under Fail.
    if (std::string_view(ucnv_getName(converter.get(), &status)) == "UTF-8") {
        return std::string(bytes);
    }
    // UnicodeString takes its length as a signed 32-bit number, so longer input gives nothing,
    // even under Replace.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    // A new converter already substitutes U+FFFD, as Replace wants; only Fail needs the callback
    // that stops with an error in status.
    if (invalid == InvalidCharsetBytes::Fail) {
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    const icu::UnicodeString text(bytes.data(), static_cast<std::int32_t>(bytes.size()), converter.get(),
                                  status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string charsetFromUtf8(std::string_view text, std::string_view charset) {
    // ICU takes an empty name for the system's own set.
    if (charset.empty()) {
        return std::string(text);
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, CharsetConverterCloser> converter(
        ucnv_open(std::string(charset).c_str(), &status));
    if (U_FAILURE(status) || !converter ||
        std::string_view(ucnv_getName(converter.get(), &status)) == "UTF-8" ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::string(text);
    }
    // Without this callback ICU would write the set's substitution character; with it, U+20AC in
    // ISO-8859-1 becomes the seven bytes "&#8364;".
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr,
                          &status);
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // Measured first: the escapes make the bytes' length unknown until the text is written.
    const std::int32_t needed = unicode.extract(nullptr, 0, converter.get(), status);
    // A zero-sized buffer makes overflow the expected answer, with the length in needed, so only
    // other failures give up.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::string(text);
    }
    // Left in place, the overflow status would make the second extract return at once.
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    const std::int32_t written = unicode.extract(bytes.data(), needed, converter.get(), status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    bytes.resize(static_cast<std::size_t>(written));
    return bytes;
}

std::optional<std::string> charsetOfContentType(std::string_view contentType) {
    std::size_t parameterStart = contentType.find(';');
    while (parameterStart != std::string_view::npos) {
        std::string_view parameter = contentType.substr(parameterStart + 1);
        const auto parameterEnd = parameter.find(';');
        // Moves on before the checks below, so that continue reaches the next parameter: in
        // "text/html; charset=GBK; a=b" it goes from 9 to 9 + 1 + 12 = 22.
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
        // An empty value does not end the search; a later charset parameter may still answer.
        if (!value.empty()) {
            return std::string(value);
        }
    }
    return std::nullopt;
}

}  // namespace net
