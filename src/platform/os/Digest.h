#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

using MD5Digest = std::array<std::uint8_t, 16>;

// The MD5 digest (RFC 1321) of `bytes`. Every layer that needs MD5 (request signing, cache file names, the
// chat kit's login hash) digests through this one function, so their digests agree byte for byte.
MD5Digest md5(std::string_view bytes);

// The 32 lower-case hexadecimal digits of md5(bytes).
std::string md5Hex(std::string_view bytes);

}  // namespace os
