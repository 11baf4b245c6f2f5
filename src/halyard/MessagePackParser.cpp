#include "halyard/MessagePackParser.h"

#include <algorithm>

#include <msgpack.h>

namespace halyard {
namespace {

std::uint64_t parserBigEndian(const std::uint8_t* bytes, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < width; ++index) {
        value = (value << 8) | bytes[index];
    }
    return value;
}

// What one header byte says: how many bytes follow it before the next object (`fixed`), how wide a
// length field is for raw values (`lengthWidth`), or how many objects it opens (`children`, read from
// `countWidth` bytes when not known from the byte itself).
struct ParserHeader {
    bool valid = true;
    std::size_t fixed = 0;
    std::size_t lengthWidth = 0;
    std::size_t countWidth = 0;
    std::uint64_t children = 0;
    bool container = false;
    bool pairs = false;  // a map: each counted entry is two objects
};

ParserHeader parserClassify(std::uint8_t code) {
    ParserHeader header;
    if (code <= 0x7f || code >= 0xe0 || code == 0xc0 || code == 0xc2 || code == 0xc3) {
        return header;
    }
    if (code >= 0x80 && code <= 0x8f) {
        header.children = code & 0x0f;
        header.container = true;
        header.pairs = true;
        return header;
    }
    if (code >= 0x90 && code <= 0x9f) {
        header.children = code & 0x0f;
        header.container = true;
        return header;
    }
    if (code >= 0xa0 && code <= 0xbf) {
        header.fixed = code & 0x1f;
        return header;
    }
    switch (code) {
        case 0xca: header.fixed = 4; break;
        case 0xcb: header.fixed = 8; break;
        case 0xcc: case 0xd0: header.fixed = 1; break;
        case 0xcd: case 0xd1: header.fixed = 2; break;
        case 0xce: case 0xd2: header.fixed = 4; break;
        case 0xcf: case 0xd3: header.fixed = 8; break;
        case 0xda: header.lengthWidth = 2; break;
        case 0xdb: header.lengthWidth = 4; break;
        case 0xdc: header.countWidth = 2; header.container = true; break;
        case 0xdd: header.countWidth = 4; header.container = true; break;
        case 0xde: header.countWidth = 2; header.container = true; header.pairs = true; break;
        case 0xdf: header.countWidth = 4; header.container = true; header.pairs = true; break;
        default: header.valid = false; break;  // 0xc1, bin, ext, fixext, str 8
    }
    return header;
}

MessagePackValue::Array parserArray(const msgpack_object_array& source);
MessagePackValue::Map parserMap(const msgpack_object_map& source);

// Hands `make` what the value is built from, so each value is constructed once, in the place it ends up
// (an array's slot, a map's pair, the result), rather than built and then moved there.
template <typename Make>
decltype(auto) parserWithValueOf(const msgpack_object& object, Make&& make) {
    switch (object.type) {
        case MSGPACK_OBJECT_BOOLEAN:
            return make(object.via.boolean);
        case MSGPACK_OBJECT_POSITIVE_INTEGER:
            return make(static_cast<std::uint64_t>(object.via.u64));
        case MSGPACK_OBJECT_NEGATIVE_INTEGER:
            return make(static_cast<std::int64_t>(object.via.i64));
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64:
            return make(object.via.f64);
        case MSGPACK_OBJECT_STR: {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(object.via.str.ptr);
            return make(MessagePackValue::Bytes(begin, begin + object.via.str.size));
        }
        case MSGPACK_OBJECT_ARRAY:
            return make(parserArray(object.via.array));
        case MSGPACK_OBJECT_MAP:
            return make(parserMap(object.via.map));
        default:
            return make(MessagePackValue::Null{});
    }
}

MessagePackValue parserConvert(const msgpack_object& object) {
    return parserWithValueOf(
        object, [](auto&& from) { return MessagePackValue(std::forward<decltype(from)>(from)); });
}

MessagePackValue::Array parserArray(const msgpack_object_array& source) {
    MessagePackValue::Array array;
    array.reserve(source.size);
    for (std::uint32_t index = 0; index < source.size; ++index) {
        parserWithValueOf(source.ptr[index],
                          [&array](auto&& from) { array.emplace_back(std::forward<decltype(from)>(from)); });
    }
    return array;
}

MessagePackValue::Map parserMap(const msgpack_object_map& source) {
    MessagePackValue::Map map;
    map.reserve(source.size);
    for (std::uint32_t index = 0; index < source.size; ++index) {
        MessagePackValue key = parserConvert(source.ptr[index].key);
        MessagePackValue value = parserConvert(source.ptr[index].val);
        auto same =
            std::find_if(map.begin(), map.end(), [&key](const auto& pair) { return pair.first == key; });
        if (same != map.end()) {
            same->second = std::move(value);  // a later pair with an equal key wins
        } else {
            map.emplace_back(std::move(key), std::move(value));
        }
    }
    return map;
}

struct ParserUnpacked {
    ParserUnpacked() { msgpack_unpacked_init(&unpacked); }
    ~ParserUnpacked() { msgpack_unpacked_destroy(&unpacked); }
    ParserUnpacked(const ParserUnpacked&) = delete;
    ParserUnpacked& operator=(const ParserUnpacked&) = delete;
    msgpack_unpacked unpacked;
};

std::optional<MessagePackValue> parserDecodeChecked(std::span<const std::uint8_t> object) {
    ParserUnpacked holder;
    std::size_t offset = 0;
    const msgpack_unpack_return result = msgpack_unpack_next(
        &holder.unpacked, reinterpret_cast<const char*>(object.data()), object.size(), &offset);
    if (result != MSGPACK_UNPACK_SUCCESS && result != MSGPACK_UNPACK_EXTRA_BYTES) {
        return std::nullopt;
    }
    return parserWithValueOf(holder.unpacked.data, [](auto&& from) {
        return std::optional<MessagePackValue>(std::in_place, std::forward<decltype(from)>(from));
    });
}

}  // namespace

std::optional<std::size_t> MessagePackParser::classicObjectLength(std::span<const std::uint8_t> bytes) {
    // Objects still to read at each open level; the walk ends when the outermost one is complete. A level's
    // count is written as it opens, so the levels never reached are left as they are, not cleared each call.
    std::uint64_t pendingAtLevel[kMaxNesting + 1];
    pendingAtLevel[0] = 1;
    int depth = 0;
    std::size_t offset = 0;
    while (true) {
        while (pendingAtLevel[depth] == 0) {
            if (depth == 0) {
                return offset;
            }
            --depth;
        }
        --pendingAtLevel[depth];
        if (offset >= bytes.size()) {
            return std::nullopt;
        }
        const ParserHeader header = parserClassify(bytes[offset]);
        ++offset;
        if (!header.valid) {
            return std::nullopt;
        }
        const std::size_t left = bytes.size() - offset;
        std::uint64_t length = header.fixed;
        if (header.lengthWidth != 0) {
            if (left < header.lengthWidth) {
                return std::nullopt;
            }
            length = header.lengthWidth + parserBigEndian(&bytes[offset], header.lengthWidth);
        }
        std::uint64_t children = header.children;
        if (header.countWidth != 0) {
            if (left < header.countWidth) {
                return std::nullopt;
            }
            children = parserBigEndian(&bytes[offset], header.countWidth);
            length = header.countWidth;
        }
        if (length > left) {
            return std::nullopt;
        }
        offset += length;
        if (header.pairs) {
            children *= 2;
        }
        if (header.container) {
            // Every child takes at least one byte, so a count beyond the bytes left cannot be honest.
            if (children > bytes.size() - offset) {
                return std::nullopt;
            }
            if (depth == kMaxNesting) {
                return std::nullopt;
            }
            pendingAtLevel[++depth] = children;
        }
    }
}

std::optional<MessagePackValue> MessagePackParser::parseData(std::span<const std::uint8_t> bytes) {
    const std::optional<std::size_t> length = classicObjectLength(bytes);
    if (!length) {
        return std::nullopt;
    }
    return parserDecodeChecked(bytes.first(*length));
}

MessagePackValue::Array MessagePackParser::parseMultiData(std::span<const std::uint8_t> bytes) {
    MessagePackValue::Array values;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::optional<std::size_t> length = classicObjectLength(bytes.subspan(offset));
        if (!length) {
            break;
        }
        std::optional<MessagePackValue> value = parserDecodeChecked(bytes.subspan(offset, *length));
        if (!value) {
            break;
        }
        values.push_back(std::move(*value));
        offset += *length;
    }
    return values;
}

}  // namespace halyard
