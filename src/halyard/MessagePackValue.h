#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace halyard {

// One value of the classic MessagePack dialect as the chat kit writes and reads it: nil, booleans,
// integers, floats, raw byte strings, arrays and maps. There is no text kind: texts travel as their UTF-8
// bytes, so a value that the classic dialect cannot say cannot be built at all.
class MessagePackValue {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<MessagePackValue>;
    // Pairs in the order they are written; a parsed map keeps one pair per key.
    using Map = std::vector<std::pair<MessagePackValue, MessagePackValue>>;
    struct Null {
        bool operator==(const Null&) const = default;
    };

    MessagePackValue() = default;
    MessagePackValue(Null) {}
    MessagePackValue(bool value) : storage_(value) {}
    MessagePackValue(std::int64_t value) : storage_(value) {}
    MessagePackValue(std::int32_t value) : storage_(std::int64_t{value}) {}
    MessagePackValue(std::uint64_t value) : storage_(value) {}
    MessagePackValue(float value) : storage_(value) {}
    MessagePackValue(double value) : storage_(value) {}
    MessagePackValue(Bytes bytes) : storage_(std::move(bytes)) {}
    MessagePackValue(Array array) : storage_(std::move(array)) {}
    MessagePackValue(Map map) : storage_(std::move(map)) {}

    // The UTF-8 bytes of a text as a raw value.
    static MessagePackValue utf8(std::string_view text) { return Bytes(text.begin(), text.end()); }

    bool isNull() const { return std::holds_alternative<Null>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    // Integers, floats and booleans: everything a number reading accepts.
    bool isNumber() const;
    bool isInteger() const;
    bool isBytes() const { return std::holds_alternative<Bytes>(storage_); }
    bool isArray() const { return std::holds_alternative<Array>(storage_); }
    bool isMap() const { return std::holds_alternative<Map>(storage_); }

    // A number read as a signed 64-bit value: floats lose their fraction, booleans are 0 and 1, an
    // unsigned value keeps its bits. 0 for anything that is not a number.
    std::int64_t toInt64() const;
    // The low 32 bits of toInt64().
    std::int32_t toInt32() const { return static_cast<std::int32_t>(toInt64()); }
    // A float or double as a double; integers converted. 0 for anything else.
    double toDouble() const;
    bool boolValue() const { return isBool() && std::get<bool>(storage_); }
    // The bytes as text when they are valid UTF-8; nothing otherwise or when this is not a raw value.
    std::optional<std::string> utf8Text() const;

    // The held value; call only after the matching is...() test.
    const Bytes& bytes() const { return std::get<Bytes>(storage_); }
    const Array& array() const { return std::get<Array>(storage_); }
    Array& array() { return std::get<Array>(storage_); }
    const Map& map() const { return std::get<Map>(storage_); }
    // The value of a map's key given as UTF-8 bytes, or nothing.
    const MessagePackValue* find(std::string_view key) const;

    using Storage = std::variant<Null, bool, std::int64_t, std::uint64_t, float, double, Bytes, Array, Map>;
    const Storage& storage() const { return storage_; }

    bool operator==(const MessagePackValue& other) const = default;

  private:
    Storage storage_;
};

}  // namespace halyard
