#include "halyard/MessagePackPacker.h"

#include <limits>
#include <memory>

#include <msgpack.h>

namespace halyard {
namespace {

struct PackerSbufferDeleter {
    void operator()(msgpack_sbuffer* buffer) const { msgpack_sbuffer_free(buffer); }
};
using PackerSbuffer = std::unique_ptr<msgpack_sbuffer, PackerSbufferDeleter>;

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
    PackerSbuffer buffer(msgpack_sbuffer_new());
    if (!buffer) {
        return std::nullopt;
    }
    msgpack_packer packer;
    msgpack_packer_init(&packer, buffer.get(), msgpack_sbuffer_write);
    for (std::size_t index = 0; index < count; ++index) {
        if (!packerWrite(values[index], packer)) {
            return std::nullopt;
        }
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer->data);
    return std::vector<std::uint8_t>(begin, begin + buffer->size);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> MessagePackPacker::pack(const MessagePackValue& value) {
    return packerRun(&value, 1);
}

std::optional<std::vector<std::uint8_t>> MessagePackPacker::packMulti(const MessagePackValue::Array& values) {
    return packerRun(values.data(), values.size());
}

}  // namespace halyard
