/*
 * Hashes a text by handing it to the platform's digest.
 */
#include "foundation/StringMD5.h"

#include "platform/os/Digest.h"

namespace lumesca {

std::string MD5Hash(std::string_view text) {
    return os::md5Hex(text);
}

}  // namespace lumesca
