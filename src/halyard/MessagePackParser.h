#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "halyard/MessagePackValue.h"

namespace halyard {

// Reads the classic MessagePack dialect from bytes a stranger controls. Before msgpack-c decodes anything,
// the object's bytes are walked against the classic grammar: the modern codes (0xc1, bin, ext, fixext,
// str 8) are refused, every count and length must fit the bytes that are left, and nesting is bounded, so a
// hostile payload can neither make the decoder allocate for elements that are not there nor recurse deep.
// Non-negative integers come back unsigned, negative ones signed, both floats as double, raw values as
// bytes. Safe from any thread.
class MessagePackParser {
  public:
    MessagePackParser() = delete;

    // Arrays and maps nested deeper than this are refused.
    static constexpr int kMaxNesting = 16;

    // The first object of the bytes; what follows it is ignored. Nothing when the bytes are empty, end
    // inside the object or hold a code outside the classic dialect.
    static std::optional<MessagePackValue> parseData(std::span<const std::uint8_t> bytes);
    // Every object of a run laid one after another, up to the first that does not decode.
    static MessagePackValue::Array parseMultiData(std::span<const std::uint8_t> bytes);

    // How many bytes the first object takes when it is a complete, classic object; nothing otherwise.
    static std::optional<std::size_t> classicObjectLength(std::span<const std::uint8_t> bytes);
};

}  // namespace halyard
