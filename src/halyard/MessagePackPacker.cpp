#include "halyard/MessagePackPacker.h"

#include <cstring>
#include <limits>

#include <msgpack.h>

namespace halyard {
namespace {

// The packed bytes go straight into a result sized beforehand: no buffer growth, no copy at the end.
struct PackerOutput {
    std::uint8_t* next;
    std::uint8_t* end;
};

int packerWriteInto(void* data, const char* bytes, std::size_t length) {
    auto& out = *static_cast<PackerOutput*>(data);
    if (length > static_cast<std::size_t>(out.end - out.next)) {
        return -1;
    }
    if (length == 0) {
        return 0;  // an empty raw body may come with no pointer at all
    }
    std::memcpy(out.next, bytes, length);
    out.next += length;
    return 0;
}

std::uint64_t packerHeaderSize(std::uint64_t count, std::uint64_t fixLimit) {
    return count < fixLimit ? 1 : count <= 0xffff ? 3 : 5;
}

std::uint64_t packerUnsignedSize(std::uint64_t value) {
    return value < 0x80 ? 1 : value <= 0xff ? 2 : value <= 0xffff ? 3 : value <= 0xffffffff ? 5 : 9;
}

// The bytes msgpack-c writes for the value: shortest integers, raw, array and map headers by count.
std::uint64_t packerSize(const MessagePackValue& value) {
    return std::visit(
        [](const auto& held) -> std::uint64_t {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, MessagePackValue::Null> || std::is_same_v<Held, bool>) {
                return 1;
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                if (held >= -32) {
                    return packerUnsignedSize(static_cast<std::uint64_t>(held < 0 ? 0 : held));
                }
                return held >= -128 ? 2 : held >= -32768 ? 3 : held >= -2147483648LL ? 5 : 9;
            } else if constexpr (std::is_same_v<Held, std::uint64_t>) {
                return packerUnsignedSize(held);
            } else if constexpr (std::is_same_v<Held, float>) {
                return 5;
            } else if constexpr (std::is_same_v<Held, double>) {
                return 9;
            } else if constexpr (std::is_same_v<Held, MessagePackValue::Bytes>) {
                return packerHeaderSize(held.size(), 32) + held.size();
            } else if constexpr (std::is_same_v<Held, MessagePackValue::Array>) {
                std::uint64_t total = packerHeaderSize(held.size(), 16);
                for (const MessagePackValue& element : held) {
                    total += packerSize(element);
                }
                return total;
            } else {
                std::uint64_t total = packerHeaderSize(held.size(), 16);
                for (const auto& [key, element] : held) {
                    total += packerSize(key) + packerSize(element);
                }
                return total;
            }
        },
        value.storage());
}

bool packerFitsHeader(std::size_t count) { return count <= std::numeric_limits<std::uint32_t>::max(); }

bool packerWrite(const MessagePackValue& value, msgpack_packer& packer) {
    return std::visit(
        [&packer](const auto& held) -> bool {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, MessagePackValue::Null>) {
                return msgpack_pack_nil(&packer) == 0;
            } else if constexpr (std::is_same_v<Held, bool>) {
                return (held ? msgpack_pack_true(&packer) : msgpack_pack_false(&packer)) == 0;
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return msgpack_pack_int64(&packer, held) == 0;
            } else if constexpr (std::is_same_v<Held, std::uint64_t>) {
                return msgpack_pack_uint64(&packer, held) == 0;
            } else if constexpr (std::is_same_v<Held, float>) {
                return msgpack_pack_float(&packer, held) == 0;
            } else if constexpr (std::is_same_v<Held, double>) {
                return msgpack_pack_double(&packer, held) == 0;
            } else if constexpr (std::is_same_v<Held, MessagePackValue::Bytes>) {
                // The raw codes alone: str 8 (0xd9) is unknown to the service's older clients.
                return packerFitsHeader(held.size()) && msgpack_pack_v4raw(&packer, held.size()) == 0 &&
                       msgpack_pack_v4raw_body(&packer, held.data(), held.size()) == 0;
            } else if constexpr (std::is_same_v<Held, MessagePackValue::Array>) {
                if (!packerFitsHeader(held.size()) || msgpack_pack_array(&packer, held.size()) != 0) {
                    return false;
                }
                for (const MessagePackValue& element : held) {
                    if (!packerWrite(element, packer)) {
                        return false;
                    }
                }
                return true;
            } else {
                if (!packerFitsHeader(held.size()) || msgpack_pack_map(&packer, held.size()) != 0) {
                    return false;
                }
                for (const auto& [key, element] : held) {
                    if (!packerWrite(key, packer) || !packerWrite(element, packer)) {
                        return false;
                    }
                }
                return true;
            }
        },
        value.storage());
}

std::optional<std::vector<std::uint8_t>> packerRun(const MessagePackValue* values, std::size_t count) {
    std::uint64_t size = 0;
    for (std::size_t index = 0; index < count; ++index) {
        size += packerSize(values[index]);
    }
    std::vector<std::uint8_t> packed(size);
    PackerOutput output{packed.data(), packed.data() + packed.size()};
    msgpack_packer packer;
    msgpack_packer_init(&packer, &output, packerWriteInto);
    for (std::size_t index = 0; index < count; ++index) {
        if (!packerWrite(values[index], packer)) {
            return std::nullopt;
        }
    }
    if (output.next != output.end) {
        return std::nullopt;  // the size and the writes disagree: nothing half-written leaves here
    }
    return packed;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> MessagePackPacker::pack(const MessagePackValue& value) {
    return packerRun(&value, 1);
}

std::optional<std::vector<std::uint8_t>> MessagePackPacker::packMulti(const MessagePackValue::Array& values) {
    return packerRun(values.data(), values.size());
}

}  // namespace halyard
