/*
 * Writes fields into one MessagePack map and reads them back by key. The writer gathers key and
 * value pairs in memory, and they become bytes when `finish` packs them. The reader parses the
 * whole blob once in `open`, and the decode methods then look keys up in that parsed map. Fields
 * can therefore be read in another order than they were written, but their keys must match
 * exactly.
 */
#include "halyard/VYKeyedArchive.h"

#include <limits>

#include "halyard/MessagePackPacker.h"
#include "halyard/MessagePackParser.h"

namespace halyard {

VYKeyedArchiver::VYKeyedArchiver(std::string_view className) {
    entries_.emplace_back(MessagePackValue::utf8("$class"), MessagePackValue::utf8(className));
    entries_.emplace_back(MessagePackValue::utf8("$version"), MessagePackValue(kFormatVersion));
}

// Entries are appended without a look at the earlier ones, so a class and its base must use
// different keys.
void VYKeyedArchiver::encodeInt32(std::string_view key, std::int32_t value) {
    entries_.emplace_back(MessagePackValue::utf8(key), MessagePackValue(value));
}

void VYKeyedArchiver::encodeInt64(std::string_view key, std::int64_t value) {
    entries_.emplace_back(MessagePackValue::utf8(key), MessagePackValue(value));
}

void VYKeyedArchiver::encodeBool(std::string_view key, bool value) {
    entries_.emplace_back(MessagePackValue::utf8(key), MessagePackValue(value));
}

// An absent text writes no entry at all. On reading, `decodeText` finds no key and leaves the
// field alone, so a field that starts as none stays none.
void VYKeyedArchiver::encodeText(std::string_view key, const std::optional<std::string>& text) {
    if (text) {
        entries_.emplace_back(MessagePackValue::utf8(key), MessagePackValue::utf8(*text));
    }
}

// Packs a copy of the entries, so the archiver still holds them afterwards.
std::optional<std::vector<std::uint8_t>> VYKeyedArchiver::finish() const {
    return MessagePackPacker::pack(MessagePackValue(entries_));
}

std::optional<VYKeyedUnarchiver> VYKeyedUnarchiver::open(std::span<const std::uint8_t> bytes) {
    // The size is tested before parsing, so an oversized blob costs no parse. A blob of exactly
    // 1048576 bytes still passes.
    if (bytes.size() > kMaxArchiveBytes) {
        return std::nullopt;
    }
    std::optional<MessagePackValue> archive = MessagePackParser::parseData(bytes);
    if (!archive || !archive->isMap()) {
        return std::nullopt;
    }
    const MessagePackValue* version = archive->find("$version");
    const MessagePackValue* className = archive->find("$class");
    if (!version || !version->isInteger() || version->toInt64() != VYKeyedArchiver::kFormatVersion ||
        !className) {
        return std::nullopt;
    }
    // `className` points into `archive`, so the name must be taken out before the archive is moved
    // into the result.
    std::optional<std::string> name = className->utf8Text();
    if (!name) {
        return std::nullopt;
    }
    return VYKeyedUnarchiver(std::move(*archive), std::move(*name));
}

bool VYKeyedUnarchiver::decodeInt32(std::string_view key, std::int32_t& field) const {
    // Starting from the field's own value makes an absent key harmless: `decodeInt64` leaves
    // `wide` alone, the range test passes and the same value is written back.
    std::int64_t wide = field;
    if (!decodeInt64(key, wide)) {
        return false;
    }
    // Without this test the cast would change the value silently. A stored 2147483648 is one above
    // the maximum, so it is refused and `field` keeps what it had.
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    field = static_cast<std::int32_t>(wide);
    return true;
}

bool VYKeyedUnarchiver::decodeInt64(std::string_view key, std::int64_t& field) const {
    const MessagePackValue* value = archive_.find(key);
    if (!value) {
        return true;
    }
    if (!value->isInteger()) {
        return false;
    }
    field = value->toInt64();
    return true;
}

bool VYKeyedUnarchiver::decodeBool(std::string_view key, bool& field) const {
    const MessagePackValue* value = archive_.find(key);
    if (!value) {
        return true;
    }
    if (!value->isBool()) {
        return false;
    }
    field = value->boolValue();
    return true;
}

bool VYKeyedUnarchiver::decodeText(std::string_view key, std::optional<std::string>& field) const {
    const MessagePackValue* value = archive_.find(key);
    if (!value) {
        return true;
    }
    // Decoded into a local first, so a value that gives no text leaves `field` as it was.
    std::optional<std::string> text = value->utf8Text();
    if (!text) {
        return false;
    }
    field = std::move(text);
    return true;
}

}  // namespace halyard
