/*
 * Packs named, typed fields into one flat MessagePack map and reads them back. The archiver
 * gathers fields in a list, and finish() checks them and writes them after the class name and
 * format version. On the way back, open() streams the bytes through a strict event reader, checks
 * version and class name, and only then hands out an unarchiver whose decode methods search the
 * field list. Keys that begin with "$" are stored with a second one, which keeps them apart from
 * the archive's own entries. When decoding, an absent key counts as success and leaves the field
 * alone, while a value of the wrong type is a failure.
 */
#include "platform/os/KeyedArchive.h"

#include <spdlog/spdlog.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

namespace os {
namespace {

// These two are stored with a single "$". A caller's own "$class" becomes "$$class", so the two
// cannot collide.
constexpr const char* kArchiveClassKey = "$class";
constexpr const char* kArchiveVersionKey = "$version";

// The key as stored: one more "$" in front of a key that begins with one.
std::string archiveStoredKey(std::string_view key) {
    return key.starts_with('$') ? "$" + std::string(key) : std::string(key);
}

bool archiveIsUtf8(std::string_view text) {
    // ICU takes lengths as 32-bit signed integers, and a negative one would mean NUL-terminated
    // text, so longer input is refused before the cast.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    // Measuring the text in UTF-16 fails on the first ill-formed sequence.
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()), &status);
    // With no room for output, well-formed text that is not empty ends in the overflow status,
    // which here means success. Empty text needs no room and passes through U_SUCCESS.
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// Reads the one flat map of an archive, refusing anything nested and any key given twice, so that neither
// the reader's recursion nor its memory depends on what the bytes claim.
class ArchiveMapReader {
  public:
    // Returning false from a handler stops sax_parse and makes it return false. Nulls can be
    // refused because encodeText leaves an absent text out instead of writing one.
    bool null() { return false; }
    bool boolean(bool value) { return add(value); }
    bool number_integer(std::int64_t value) { return add(value); }
    bool number_unsigned(std::uint64_t value) { return add(value); }
    bool number_float(double value, const std::string&) { return add(value); }
    bool string(std::string& value) { return add(std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        // A second map can only be one nested in the first, so it ends the parse before its
        // content is read.
        if (opened_) {
            return false;
        }
        opened_ = true;
        return true;
    }
    bool key(std::string& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() {
        closed_ = true;
        return true;
    }
    bool start_array(std::size_t) { return false; }
    bool end_array() { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // Whether the one map was read whole and gives no key twice. Sorting the keys once keeps this check
    // from growing with the square of what the bytes claim.
    bool complete() const {
        // Must be asked before take(), which moves the fields out and would leave no keys to
        // compare.
        if (!opened_ || !closed_) {
            return false;
        }
        std::vector<std::string_view> keys;
        keys.reserve(fields_.size());
        for (const auto& field : fields_) {
            keys.emplace_back(field.first);
        }
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
    }
    KeyedUnarchiver::Fields take() { return std::move(fields_); }

  private:
    bool add(KeyedArchiver::Value value) {
        if (!opened_ || closed_ || !key_) {
            return false;  // a value outside the map
        }
        // Using up the key makes the next value need a key() call of its own. Fields stay in the
        // order of the bytes, repeated keys included, until complete() looks for them.
        fields_.emplace_back(std::move(*key_), std::move(value));
        key_.reset();
        return true;
    }

    bool opened_ = false;
    bool closed_ = false;
    std::optional<std::string> key_;
    KeyedUnarchiver::Fields fields_;
};

}  // namespace

KeyedArchiver::KeyedArchiver(std::string_view className) : className_(className) {}

void KeyedArchiver::encodeInt32(std::string_view key, std::int32_t value) {
    // Widened so that both integer sizes are stored alike; decodeInt32 checks the range again when
    // reading.
    fields_.emplace_back(archiveStoredKey(key), std::int64_t{value});
}

void KeyedArchiver::encodeInt64(std::string_view key, std::int64_t value) {
    fields_.emplace_back(archiveStoredKey(key), value);
}

void KeyedArchiver::encodeBool(std::string_view key, bool value) {
    fields_.emplace_back(archiveStoredKey(key), value);
}

void KeyedArchiver::encodeText(std::string_view key, const std::optional<std::string>& text) {
    // An absent text writes no entry at all, and decodeText then leaves the reader's field as it
    // was.
    if (text) {
        fields_.emplace_back(archiveStoredKey(key), *text);
    }
}

void KeyedArchiver::encodeDate(std::string_view key, Seconds date) {
    fields_.emplace_back(archiveStoredKey(key), date);
}

// Gives nothing if a single field cannot be written, never a partial archive. The collected fields
// are only read, so more can be added and finish() called again.
std::optional<std::vector<std::uint8_t>> KeyedArchiver::finish() const {
    // The MessagePack writer copies string bytes without checking them, so ill-formed text has to
    // be caught here; readText would refuse it later.
    if (!archiveIsUtf8(className_)) {
        return std::nullopt;
    }
    // The ordered type keeps insertion order: class name and version first, then the fields as
    // they were encoded.
    nlohmann::ordered_json archive{{kArchiveClassKey, className_}, {kArchiveVersionKey, kFormatVersion}};
    for (const auto& [key, value] : fields_) {
        const bool written = std::visit(
            [&archive, &key = key](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, std::string>) {
                    if (!archiveIsUtf8(held) || !archiveIsUtf8(key)) {
                        return false;
                    }
                } else if constexpr (std::is_same_v<Held, double>) {
                    // Infinities and not-a-number are refused on writing because decodeDate
                    // refuses them on reading.
                    if (!std::isfinite(held)) {
                        return false;
                    }
                }
                // A key encoded twice keeps its last value, in the place of the first, so the
                // result has no repeated key for complete() to reject.
                archive[key] = held;
                return true;
            },
            value);
        if (!written) {
            return std::nullopt;
        }
    }
    // Non-negative integers are written in MessagePack's unsigned forms, so a 5 from encodeInt64
    // is reported to the reader through number_unsigned. That is why the decoders accept both
    // integer types.
    return nlohmann::ordered_json::to_msgpack(archive);
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::open(std::string_view bytes) {
    return open(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::open(std::span<const std::uint8_t> bytes) {
    // The size is limited before parsing, which bounds the work and memory the input can ask for.
    if (bytes.empty() || bytes.size() > kMaxArchiveBytes) {
        return std::nullopt;
    }
    ArchiveMapReader reader;
    bool parsed = false;
    try {
        // In strict mode, bytes left over after the map make the parse fail. Malformed input
        // normally comes back as false through parse_error; the catch handles what the library
        // throws all the same.
        parsed = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader,
                                           nlohmann::json::input_format_t::msgpack, /*strict=*/true);
    } catch (const nlohmann::json::exception& error) {
        spdlog::warn("refused a keyed archive of {} bytes: {}", bytes.size(), error.what());
        return std::nullopt;
    }
    if (!parsed || !reader.complete()) {
        return std::nullopt;
    }
    KeyedUnarchiver archive({}, reader.take());
    std::int64_t version = 0;
    std::optional<std::string> className;
    // The read helpers call an absent key a success, so an archive without a class name gets past
    // readText and is turned away by the last test.
    if (!readInt64(archive.findStored(kArchiveVersionKey), version) ||
        version != KeyedArchiver::kFormatVersion ||
        !readText(archive.findStored(kArchiveClassKey), className) || !className) {
        return std::nullopt;
    }
    archive.className_ = std::move(*className);
    return archive;
}

// A caller's key is looked up in its stored form: "$id" matches "$$id". The decode methods go
// through here, so they cannot reach the archive's own class and version entries.
const KeyedArchiver::Value* KeyedUnarchiver::find(std::string_view key) const {
    if (!key.starts_with('$')) {
        return findStored(key);
    }
    // Stored with one more "$": compared in place rather than escaped into a new text for each field read.
    for (const auto& [stored, value] : fields_) {
        if (stored.size() == key.size() + 1 && stored.starts_with('$') &&
            std::string_view(stored).substr(1) == key) {
            return &value;
        }
    }
    return nullptr;
}

// Takes the key exactly as stored, which is how open() reads the reserved entries. The pointer
// leads into `fields_` and holds only as long as that list is unchanged.
const KeyedArchiver::Value* KeyedUnarchiver::findStored(std::string_view storedKey) const {
    for (const auto& [stored, value] : fields_) {
        if (stored == storedKey) {
            return &value;
        }
    }
    return nullptr;
}

std::vector<std::string> KeyedUnarchiver::keys() const {
    std::vector<std::string> keys;
    for (const auto& field : fields_) {
        const std::string& stored = field.first;
        // "$$id" is given back as "$id", while "$class" and "$version", with their single "$", are
        // left out.
        if (stored.starts_with("$$")) {
            keys.push_back(stored.substr(1));
        } else if (!stored.starts_with('$')) {
            keys.push_back(stored);
        }
    }
    return keys;
}

bool KeyedUnarchiver::readInt64(const KeyedArchiver::Value* value, std::int64_t& field) {
    if (!value) {
        return true;
    }
    if (const auto* number = std::get_if<std::int64_t>(value)) {
        field = *number;
    } else if (const auto* unsignedNumber = std::get_if<std::uint64_t>(value)) {
        // An unsigned value keeps its bits, as the chat kit's ids always have.
        field = static_cast<std::int64_t>(*unsignedNumber);
    } else {
        return false;
    }
    return true;
}

bool KeyedUnarchiver::readText(const KeyedArchiver::Value* value, std::optional<std::string>& field) {
    if (!value) {
        return true;
    }
    const auto* text = std::get_if<std::string>(value);
    // Text is checked when it is read, not in open(), so an ill-formed text fails only the field
    // that asks for it.
    if (!text || !archiveIsUtf8(*text)) {
        return false;
    }
    field = *text;
    return true;
}

bool KeyedUnarchiver::decodeInt32(std::string_view key, std::int32_t& field) const {
    // Starting from the field's own value lets an absent key pass the range test and write back
    // what was there. A stored 3000000000 fails it and leaves the field untouched.
    std::int64_t wide = field;
    if (!decodeInt64(key, wide)) {
        return false;
    }
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    field = static_cast<std::int32_t>(wide);
    return true;
}

bool KeyedUnarchiver::decodeInt64(std::string_view key, std::int64_t& field) const {
    return readInt64(find(key), field);
}

bool KeyedUnarchiver::decodeBool(std::string_view key, bool& field) const {
    const auto* value = find(key);
    if (!value) {
        return true;
    }
    // Only a stored boolean will do; the numbers 0 and 1 are refused, unlike in the JSON
    // conversions of booleanFromValue.
    const auto* flag = std::get_if<bool>(value);
    if (!flag) {
        return false;
    }
    field = *flag;
    return true;
}

bool KeyedUnarchiver::decodeText(std::string_view key, std::optional<std::string>& field) const {
    return readText(find(key), field);
}

bool KeyedUnarchiver::decodeDate(std::string_view key, std::optional<Seconds>& field) const {
    const auto* value = find(key);
    if (!value) {
        return true;
    }
    // Collected in a local first, so a failure leaves the field alone. Whole numbers are accepted
    // as seconds too, and an infinity or not-a-number in the bytes is refused.
    std::optional<Seconds> date;
    if (const auto* real = std::get_if<double>(value)) {
        date = *real;
    } else if (const auto* number = std::get_if<std::int64_t>(value)) {
        date = static_cast<Seconds>(*number);
    } else if (const auto* unsignedNumber = std::get_if<std::uint64_t>(value)) {
        date = static_cast<Seconds>(*unsignedNumber);
    }
    if (!date || !std::isfinite(*date)) {
        return false;
    }
    field = date;
    return true;
}

}  // namespace os
