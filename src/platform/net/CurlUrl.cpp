/*
 * Parses text into a libcurl URL handle and returns null for an embedded NUL, a failed allocation
 * or text the parser rejects.
 */
#include "platform/net/CurlUrl.h"

#include <string>

namespace net {

CurlUrl parsedCurlUrl(std::string_view text) {
    CurlUrl parser(nullptr, &curl_url_cleanup);
    if (text.find('\0') != std::string_view::npos) {
        return parser;
    }
    parser.reset(curl_url());
    const std::string owned(text);
    if (parser &&
        curl_url_set(parser.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        parser.reset();
    }
    return parser;
}

}  // namespace net
