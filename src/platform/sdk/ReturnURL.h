#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The return URLs through which the sharing stand-ins deliver an answer to the app:
// "<scheme>://<host>?answer=<number>". The scheme is the app's registered id at the outside service.
std::string makeReturnURL(std::string_view scheme, std::string_view host, std::uint64_t answer);

// The answer number of a return URL with this scheme (compared without case) and host; nothing for any
// other URL.
std::optional<std::uint64_t> returnURLAnswer(std::string_view url, std::string_view scheme,
                                             std::string_view host);

}  // namespace sdk
