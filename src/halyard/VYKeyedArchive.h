#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halyard/MessagePackValue.h"

namespace halyard {

// The chat store's keyed archive of a message: one MessagePack map holding the class name under "$class",
// the archive format under "$version" and each field under its key, texts as UTF-8 bytes and left out when
// absent. A reader trusts nothing in a stored blob: class, format, each value's kind and range are checked.
class VYKeyedArchiver {
  public:
    static constexpr std::int32_t kFormatVersion = 1;

    explicit VYKeyedArchiver(std::string_view className);

    void encodeInt32(std::string_view key, std::int32_t value);
    void encodeInt64(std::string_view key, std::int64_t value);
    void encodeBool(std::string_view key, bool value);
    void encodeText(std::string_view key, const std::optional<std::string>& text);

    // The archive's bytes; nothing when it cannot be packed.
    std::optional<std::vector<std::uint8_t>> finish() const;

  private:
    MessagePackValue::Map entries_;
};

class VYKeyedUnarchiver {
  public:
    // Blobs above this size are not message archives.
    static constexpr std::size_t kMaxArchiveBytes = 1 << 20;

    // Nothing when the bytes are not an archive of the current format.
    static std::optional<VYKeyedUnarchiver> open(std::span<const std::uint8_t> bytes);

    const std::string& className() const { return className_; }

    // Each leaves `field` as it is when the key is absent, and answers false when the key holds a value
    // of another kind or out of the field's range.
    bool decodeInt32(std::string_view key, std::int32_t& field) const;
    bool decodeInt64(std::string_view key, std::int64_t& field) const;
    bool decodeBool(std::string_view key, bool& field) const;
    bool decodeText(std::string_view key, std::optional<std::string>& field) const;

  private:
    VYKeyedUnarchiver(MessagePackValue archive, std::string className)
        : archive_(std::move(archive)), className_(std::move(className)) {}

    MessagePackValue archive_;
    std::string className_;
};

}  // namespace halyard
