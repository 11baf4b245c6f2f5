/*
 * Passes the text to the platform's MD5 and returns its digest.
 */
#include "halyard/MD5HexString.h"

#include "platform/os/Digest.h"

namespace halyard {

std::string MD5HexString(std::string_view text) {
    return os::md5Hex(text);
}

}  // namespace halyard
