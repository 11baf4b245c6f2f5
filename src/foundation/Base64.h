#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"

namespace lumesca {

// Standard Base64 (RFC 4648 basic alphabet, "=" padding, no line breaks).
std::string base64Encode(ByteView bytes);

// The bytes of a Base64 text. ASCII white space anywhere is skipped; any other character outside the
// alphabet, misplaced padding or a length that is not a whole number of groups gives nothing.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace lumesca
