#pragma once

#include <curl/curl.h>

#include <string_view>

#include "platform/net/HttpResponse.h"

namespace net {

// Sorts a libcurl failure into the kinds callers act on; `detail` is libcurl's error buffer, if it has text.
HttpError classifyCurlError(CURLcode code, std::string_view detail);

}  // namespace net
