#pragma once

#include <string>
#include <string_view>

namespace lumesca {

// 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
std::string MD5Hash(std::string_view text);

}  // namespace lumesca
