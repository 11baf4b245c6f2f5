#pragma once

#include <memory>
#include <string_view>

#include <curl/curl.h>

namespace net {

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// libcurl's reading of an absolute address, schemes it does not speak included ("weixin://"); null for text
// that is not one, or that holds a NUL the parser would silently cut at.
CurlUrl parsedCurlUrl(std::string_view text);

}  // namespace net
