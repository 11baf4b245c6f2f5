#include "halyard/MessagePackPacker.h"

#include <limits>

#include <msgpack.h>

namespace halyard {
namespace {

// The bytes go straight into the result, with no pass to size it first and no copy at the end: a frame of
// chat text fits the first reserve, and a voice note's body grows it once, to the body and room for what
// follows. Grown to the body's end exactly, the result's size at the top of the heap made glibc hand pages
// back to the kernel after one frame and fault them in again for the next, from one run to another.
constexpr std::size_t kPackerFirstReserve = 256;
// The most bytes a header takes.
constexpr std::size_t kPackerLargestHead = 5;

// msgpack-c hands every piece to its writer through a function pointer; the visitor below is too large for
// the compiler to inline the writer on its own, and a call per header or number costs more than the bytes.
[[gnu::always_inline]] inline int packerAppend(void* data, const char* bytes, std::size_t length) {
    auto& packed = *static_cast<std::vector<std::uint8_t>*>(data);
    packed.insert(packed.end(), bytes, bytes + length);
    return 0;
}

bool packerFitsHeader(std::size_t count) { return count <= std::numeric_limits<std::uint32_t>::max(); }

bool packerWrite(const MessagePackValue& value, std::vector<std::uint8_t>& output) {
    return std::visit(
        [&output](const auto& held) -> bool {
            // A packer of its own, never handed on, lets the compiler see which writer msgpack-c calls.
            msgpack_packer packer;
            msgpack_packer_init(&packer, &output, packerAppend);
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
                if (output.capacity() - output.size() < held.size() + kPackerLargestHead) {
                    // A voice note's body: the result grows once, with room for what follows it.
                    output.reserve(output.size() + held.size() + kPackerFirstReserve);
                }
                return packerFitsHeader(held.size()) && msgpack_pack_v4raw(&packer, held.size()) == 0 &&
                       msgpack_pack_v4raw_body(&packer, held.data(), held.size()) == 0;
            } else if constexpr (std::is_same_v<Held, MessagePackValue::Array>) {
                if (!packerFitsHeader(held.size()) || msgpack_pack_array(&packer, held.size()) != 0) {
                    return false;
                }
                for (const MessagePackValue& element : held) {
                    if (!packerWrite(element, output)) {
                        return false;
                    }
                }
                return true;
            } else {
                if (!packerFitsHeader(held.size()) || msgpack_pack_map(&packer, held.size()) != 0) {
                    return false;
                }
                for (const auto& [key, element] : held) {
                    if (!packerWrite(key, output) || !packerWrite(element, output)) {
                        return false;
                    }
                }
                return true;
            }
        },
        value.storage());
}

std::optional<std::vector<std::uint8_t>> packerRun(const MessagePackValue* values, std::size_t count) {
    std::vector<std::uint8_t> packed;
    packed.reserve(kPackerFirstReserve);
    for (std::size_t index = 0; index < count; ++index) {
        if (!packerWrite(values[index], packed)) {
            return std::nullopt;
        }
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
