#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The parts of an absolute address that decisions are made on, read by libcurl's URL parser: the scheme
// and the host in lower case (an IPv6 host keeps its brackets, "[::1]"), and the path ("/" when none).
// Nothing for text that is not an absolute address with a host.
struct URLParts {
    std::string scheme;
    std::string host;
    std::string path;

    static std::optional<URLParts> of(std::string_view url);
};

}  // namespace net
