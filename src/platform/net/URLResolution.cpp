/*
 * Turns a reference written in a page into an absolute address. The reference is trimmed and
 * percent-encoded first, then either returned alone because it has a scheme, joined to the base
 * text when it is empty or only a fragment, or merged with the base by libcurl. Decoding is a
 * separate helper that the resolution does not use.
 */
#include "platform/net/URLResolution.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

#include "platform/net/CurlUrl.h"
#include "platform/net/TextCharset.h"

namespace net {
namespace {

// Bytes an address may not hold as they are: controls, space, the characters HTML and URLs quote or
// delimit with, and every byte outside ASCII.
bool urlResolutionMustEscape(unsigned char byte) {
    static constexpr std::string_view kUnsafe = " \"<>`{}|^";
    // '%' is not in the set, so an escape already written passes through instead of becoming
    // "%2520"; '?' and '#' pass too.
    return byte <= 0x20 || byte >= 0x7F || kUnsafe.find(static_cast<char>(byte)) != std::string_view::npos;
}

void urlResolutionAppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char character : bytes) {
        // A plain char may be negative, which would make the shift below index outside kHex. Byte
        // 0xE9 comes out as "%E9".
        const auto byte = static_cast<unsigned char>(character);
        if (urlResolutionMustEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += character;
        }
    }
}

bool urlResolutionIsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The scheme a reference starts with ("https", "playvideo"); empty for a relative reference.
std::string_view urlResolutionScheme(std::string_view reference) {
    if (reference.empty() || std::isalpha(static_cast<unsigned char>(reference.front())) == 0) {
        return {};
    }
    for (std::size_t at = 1; at < reference.size(); ++at) {
        const auto c = static_cast<unsigned char>(reference[at]);
        if (c == ':') {
            return reference.substr(0, at);
        }
        // Another character before the colon means there is no scheme: "page/a:b" stops at '/' and
        // counts as relative.
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    return {};
}

std::string_view urlResolutionWithoutFragment(std::string_view address) {
    return address.substr(0, address.find('#'));
}

}  // namespace

std::string percentEncodedAddress(std::string_view reference, std::string_view queryCharset) {
    const std::size_t fragmentAt = reference.find('#');
    // The query is sought only ahead of the fragment, so in "a#b?c" the '?' belongs to the
    // fragment. A missing mark gives npos, which the min and substr calls below treat as the end
    // of the text.
    const std::size_t queryAt = reference.substr(0, fragmentAt).find('?');
    const std::string_view beforeQuery = reference.substr(0, std::min(queryAt, fragmentAt));
    std::string encoded;
    encoded.reserve(reference.size());
    urlResolutionAppendEscaped(encoded, beforeQuery);
    if (queryAt != std::string_view::npos) {
        const std::string_view query = reference.substr(queryAt, fragmentAt - queryAt);
        // The conversion runs before escaping, so the escapes spell the bytes of the page's
        // character set rather than UTF-8.
        urlResolutionAppendEscaped(encoded, urlResolutionIsAscii(query) || queryCharset.empty()
                                                ? std::string(query)
                                                : charsetFromUtf8(query, queryCharset));
    }
    if (fragmentAt != std::string_view::npos) {
        urlResolutionAppendEscaped(encoded, reference.substr(fragmentAt));
    }
    return encoded;
}

std::string percentDecoded(std::string_view text) {
    // curl_easy_unescape takes its length as an int; longer text is returned undecoded rather than
    // cut short.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::string(text);
    }
    int length = 0;
    const std::unique_ptr<char, decltype(&curl_free)> decoded(
        curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), &curl_free);
    // Using the reported length keeps decoded NUL bytes: "a%00b" gives three bytes. If libcurl
    // returns null, the text comes back as it was.
    return decoded ? std::string(decoded.get(), static_cast<std::size_t>(length)) : std::string(text);
}

std::optional<std::string> resolvedAddress(std::string_view base, std::string_view reference,
                                           std::string_view queryCharset) {
    // A page's addresses may be written with spaces around them.
    while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.front())) != 0) {
        // Trimming must precede encoding, which would turn a leading space into "%20" and hide the
        // scheme behind it.
        reference.remove_prefix(1);
    }
    while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.back())) != 0) {
        reference.remove_suffix(1);
    }
    const std::string encoded = percentEncodedAddress(reference, queryCharset);
    // The base is not parsed on this path, so an unreadable base does not matter here.
    if (!urlResolutionScheme(encoded).empty()) {
        return encoded;
    }
    const CurlUrl parser = parsedCurlUrl(base);
    if (!parser) {
        return std::nullopt;
    }
    // libcurl resolves these two against the base's directory; a browser keeps the base's own document.
    if (encoded.empty() || encoded.front() == '#') {
        return std::string(urlResolutionWithoutFragment(base)) + encoded;
    }
    char* resolved = nullptr;
    if (curl_url_set(parser.get(), CURLUPART_URL, encoded.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(parser.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK || resolved == nullptr) {
        return std::nullopt;
    }
    std::string owned(resolved);
    curl_free(resolved);
    return owned;
}

}  // namespace net
