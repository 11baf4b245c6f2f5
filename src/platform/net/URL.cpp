/*
 * Accepts text as a URL only when libcurl parses it, keeping it unchanged.
 */
#include "platform/net/URL.h"

#include "platform/net/CurlUrl.h"

namespace net {

std::optional<URL> URL::withString(std::string_view text) {
    if (!parsedCurlUrl(text)) {
        return std::nullopt;
    }
    return URL(std::string(text));
}

}  // namespace net
