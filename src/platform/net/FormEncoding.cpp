/*
 * Builds a form body by encoding each name and value byte by byte and joining them with "=" and
 * "&".
 */
#include "platform/net/FormEncoding.h"

namespace net {
namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string formEncodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char character : text) {
        // Unsigned, so that bytes from 0x80 up give valid table indexes: 0xC3 splits into 12 and 3
        // and becomes "%C3".
        const auto byte = static_cast<unsigned char>(character);
        if (keptAsIs(byte)) {
            encoded += character;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string formEncode(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Every field adds at least its "=", so the body is empty only before the first one, even
        // if names are empty.
        if (!body.empty()) {
            body += '&';
        }
        body += formEncodeComponent(name);
        body += '=';
        body += formEncodeComponent(value);
    }
    return body;
}

}  // namespace net
