#include "platform/net/URLParts.h"

#include <algorithm>
#include <cctype>

#include "platform/net/CurlUrl.h"

namespace net {
namespace {

std::optional<std::string> urlPart(const CurlUrl& parser, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(parser.get(), part, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string owned(text);
    curl_free(text);
    return owned;
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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
    return URLParts{lowerCased(std::move(*scheme)), lowerCased(std::move(*host)),
                    urlPart(parser, CURLUPART_PATH).value_or("/")};
}

}  // namespace net
