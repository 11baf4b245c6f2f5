#include "platform/net/URL.h"

#include <memory>

#include <curl/curl.h>

namespace net {

std::optional<URL> URL::withString(std::string_view text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parser(curl_url(), &curl_url_cleanup);
    if (!parser) {
        return std::nullopt;
    }
    const std::string owned(text);
    if (owned.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    // Schemes the HTTP client does not speak ("weixin://") are still addresses: only the form is checked.
    if (curl_url_set(parser.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    return URL(owned);
}

}  // namespace net
