#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/os/Clock.h"

namespace os {

// The keyed archive, the one form in which objects are kept on the disk (the chat kit's stored messages,
// the daily sign-in record, ...): one MessagePack map holding the archived object's class name under
// "$class", the archive format under "$version" and each field under its key, in the order encoded. Texts
// are UTF-8 and left out when absent; dates are seconds since 1970 as a float. A key that begins with "$"
// is written with one more "$", so that no field can pass for the archive's own entries.
//
// A reader trusts nothing in the bytes: their size, a single map of plain values (nothing nested), the
// class, the format, and each value's kind and range are checked. Archives written by the chat kit before
// this class served everyone (the same map, texts as classic raw strings) read the same. Safe from any
// thread: each object is its own.
class KeyedArchiver {
  public:
    static constexpr std::int32_t kFormatVersion = 1;

    explicit KeyedArchiver(std::string_view className);

    void encodeInt32(std::string_view key, std::int32_t value);
    void encodeInt64(std::string_view key, std::int64_t value);
    void encodeBool(std::string_view key, bool value);
    void encodeText(std::string_view key, const std::optional<std::string>& text);
    void encodeDate(std::string_view key, Seconds date);

    // The archive's bytes; nothing when a text is not UTF-8 or a date is not a finite number.
    std::optional<std::vector<std::uint8_t>> finish() const;

    // One value of an archived field.
    using Value = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

  private:
    std::string className_;
    std::vector<std::pair<std::string, Value>> fields_;
};

class KeyedUnarchiver {
  public:
    // Larger blobs are no archives of ours.
    static constexpr std::size_t kMaxArchiveBytes = 1 << 20;

    // Nothing when the bytes are not an archive of the current format.
    static std::optional<KeyedUnarchiver> open(std::span<const std::uint8_t> bytes);
    static std::optional<KeyedUnarchiver> open(std::string_view bytes);

    const std::string& className() const { return className_; }
    // The keys of the archived fields, in the archive's order.
    std::vector<std::string> keys() const;

    // Each leaves `field` as it is when the key is absent, and answers false when the key holds a value
    // of another kind or out of the field's range.
    bool decodeInt32(std::string_view key, std::int32_t& field) const;
    bool decodeInt64(std::string_view key, std::int64_t& field) const;
    bool decodeBool(std::string_view key, bool& field) const;
    bool decodeText(std::string_view key, std::optional<std::string>& field) const;
    bool decodeDate(std::string_view key, std::optional<Seconds>& field) const;

    // The fields as read, in the archive's order: each value under its key as written. An archive holds
    // a dozen fields, fewer than a map or an index would pay for.
    using Fields = std::vector<std::pair<std::string, KeyedArchiver::Value>>;

  private:
    KeyedUnarchiver(std::string className, Fields fields)
        : className_(std::move(className)), fields_(std::move(fields)) {}
    // The value of a field (its key escaped as it is written), or nothing.
    const KeyedArchiver::Value* find(std::string_view key) const;
    // The value stored under this very key (the archive's own entries), or nothing.
    const KeyedArchiver::Value* findStored(std::string_view storedKey) const;
    // Absent values leave the field as it is; values of another kind answer false.
    static bool readInt64(const KeyedArchiver::Value* value, std::int64_t& field);
    static bool readText(const KeyedArchiver::Value* value, std::optional<std::string>& field);

    std::string className_;
    Fields fields_;
};

}  // namespace os
