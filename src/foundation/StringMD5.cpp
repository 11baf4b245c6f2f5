#include "foundation/StringMD5.h"

#include "foundation/CipherEngine.h"
#include "foundation/ConverUtil.h"

namespace lumesca {

std::string MD5Hash(std::string_view text) {
    const Bytes digest = cipher::md5(bytesOf(text));
    return ConverUtil::parseByteArray2HexString_length(digest, static_cast<std::int32_t>(digest.size()));
}

}  // namespace lumesca
