#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "halyard/MessagePackValue.h"

namespace halyard {

// Writes values in the classic MessagePack dialect the chat service's clients read: integers in their
// shortest form, every byte string with the raw codes (fixraw, raw 16, raw 32; never str 8), floats as
// float 32 or float 64 by their kind. Safe from any thread: each call has its own buffer.
class MessagePackPacker {
  public:
    MessagePackPacker() = delete;

    // The value's bytes; nothing when a length or count does not fit the dialect's 32 bits, so a caller
    // never sends a frame whose header counts what was not written.
    static std::optional<std::vector<std::uint8_t>> pack(const MessagePackValue& value);
    // The values one after another, without an enclosing array header.
    static std::optional<std::vector<std::uint8_t>> packMulti(const MessagePackValue::Array& values);
};

}  // namespace halyard
