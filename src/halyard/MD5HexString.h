#pragma once

#include <string>
#include <string_view>

namespace halyard {

// The MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits; an empty text digests zero bytes.
// The same digest as the app's own MD5 helper: both go through the platform's one MD5.
std::string MD5HexString(std::string_view text);

}  // namespace halyard
