/*
 * Splits an address with libcurl's parser and normalises the pieces for comparison. Scheme and
 * host are required and lowercased, while the path keeps its case and its percent escapes.
 */
#include "platform/net/URLParts.h"

#include <algorithm>
#include <cctype>

#include "platform/net/CurlUrl.h"
#include "platform/os/AsciiCase.h"

namespace net {
namespace {

std::optional<std::string> urlPart(const CurlUrl& parser, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(parser.get(), part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    // libcurl allocates this text and the caller must release it with curl_free, so it is copied
    // first.
    std::string owned(text);
    curl_free(text);
    return owned;
}

}  // namespace

std::optional<URLParts> URLParts::of(std::string_view url) {
    const CurlUrl parser = parsedCurlUrl(url);
    if (!parser) {
        return std::nullopt;
    }
    auto scheme = urlPart(parser, CURLUPART_SCHEME);
    auto host = urlPart(parser, CURLUPART_HOST);
    if (!scheme || !host || host->empty()) {
        return std::nullopt;
    }
    return URLParts{os::asciiLowercase(std::move(*scheme)), os::asciiLowercase(std::move(*host)),
                    urlPart(parser, CURLUPART_PATH).value_or("/")};
}

}  // namespace net
