// The chat kit's MessagePack packer and parser against raw msgpack-c calls writing and reading the same
// frames in the same run: a text frame and a frame carrying a 120 KB voice note. Both sides hand back what a
// caller can keep: the packed bytes in a vector, the parsed frame's values with their bytes copied. The raw
// voice frame is packed into a vector reserved at its known size; the raw text frame goes through
// msgpack-c's sbuffer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <msgpack.h>

#include "halyard/MessagePackPacker.h"
#include "halyard/MessagePackParser.h"
#include "support/RatioReporter.h"

namespace {

using halyard::MessagePackValue;

constexpr double kFrameTime = 1500000000.0;
constexpr std::size_t kVoiceBytes = 120 * 1024;

const std::vector<std::uint8_t>& chatBenchVoice() {
    static const std::vector<std::uint8_t> voice = [] {
        std::vector<std::uint8_t> bytes(kVoiceBytes);
        for (std::size_t index = 0; index < bytes.size(); ++index) {
            bytes[index] = static_cast<std::uint8_t>(index * 31);
        }
        return bytes;
    }();
    return voice;
}

MessagePackValue chatBenchFrame(bool voice) {
    MessagePackValue::Array frame{MessagePackValue(std::int32_t{1}), MessagePackValue(std::int32_t{voice ? 1 : 0}),
                                  MessagePackValue(std::int32_t{0}), MessagePackValue::utf8("1034_1001"),
                                  MessagePackValue::utf8("1034_1002"),
                                  MessagePackValue::utf8(voice ? "" : "今天的作业请在晚上八点前交给老师，谢谢"),
                                  MessagePackValue(kFrameTime)};
    if (voice) {
        frame.emplace_back(MessagePackValue::Array{MessagePackValue(std::int32_t{12}), MessagePackValue(chatBenchVoice())});
    }
    return MessagePackValue(std::move(frame));
}

void chatBenchRawRaw(msgpack_packer& packer, const void* bytes, std::size_t length) {
    msgpack_pack_v4raw(&packer, length);
    msgpack_pack_v4raw_body(&packer, bytes, length);
}

constexpr const char* kChatBenchText = "今天的作业请在晚上八点前交给老师，谢谢";

// Packs the frame through `write` into `sink`, with a packer of its own so the compiler sees the writer.
template <typename Sink>
void chatBenchRawFrame(Sink& sink, msgpack_packer_write write, bool voice) {
    static const std::string text = kChatBenchText;
    msgpack_packer packer;
    msgpack_packer_init(&packer, &sink, write);
    msgpack_pack_array(&packer, voice ? 8 : 7);
    msgpack_pack_int32(&packer, 1);
    msgpack_pack_int32(&packer, voice ? 1 : 0);
    msgpack_pack_int32(&packer, 0);
    chatBenchRawRaw(packer, "1034_1001", 9);
    chatBenchRawRaw(packer, "1034_1002", 9);
    chatBenchRawRaw(packer, text.data(), voice ? 0 : text.size());
    msgpack_pack_double(&packer, kFrameTime);
    if (voice) {
        msgpack_pack_array(&packer, 2);
        msgpack_pack_int32(&packer, 12);
        chatBenchRawRaw(packer, chatBenchVoice().data(), chatBenchVoice().size());
    }
}

// msgpack-c's own growing buffer, copied out into the vector a caller keeps.
std::vector<std::uint8_t> chatBenchRawPack(bool voice) {
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    chatBenchRawFrame(buffer, msgpack_sbuffer_write, voice);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer.data);
    std::vector<std::uint8_t> packed(begin, begin + buffer.size);
    msgpack_sbuffer_destroy(&buffer);
    return packed;
}

// A frame's bytes besides its text and note: the headers, the numbers and the two ids (41 bytes).
constexpr std::size_t kChatBenchHeaderRoom = 64;

int chatBenchAppend(void* data, const char* bytes, std::size_t length) {
    auto& packed = *static_cast<std::vector<std::uint8_t>*>(data);
    packed.insert(packed.end(), bytes, bytes + length);
    return 0;
}

// A voice frame's size is known before it is packed, so a careful caller packs straight into the vector it
// keeps, reserved once. Through the sbuffer the frame doubles its buffer five times on the way past 120 KB
// and is then copied out; with both blocks freed at the top of the heap, glibc hands the top back to the
// kernel after every frame and faults the pages in again for the next, which was nearly all of that path's
// time (850 us a frame, against 3 us this way).
std::vector<std::uint8_t> chatBenchRawPackSized(bool voice) {
    std::vector<std::uint8_t> packed;
    packed.reserve(kChatBenchHeaderRoom + std::string_view(kChatBenchText).size() +
                   (voice ? chatBenchVoice().size() : 0));
    chatBenchRawFrame(packed, chatBenchAppend, voice);
    return packed;
}

// What a reader keeps of a raw decode: every raw value copied out, every number read.
std::size_t chatBenchRawKeep(const msgpack_object& object, std::vector<std::vector<std::uint8_t>>& kept) {
    switch (object.type) {
        case MSGPACK_OBJECT_STR: {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(object.via.str.ptr);
            kept.emplace_back(begin, begin + object.via.str.size);
            return object.via.str.size;
        }
        case MSGPACK_OBJECT_ARRAY: {
            std::size_t total = 0;
            for (std::uint32_t index = 0; index < object.via.array.size; ++index) {
                total += chatBenchRawKeep(object.via.array.ptr[index], kept);
            }
            return total;
        }
        default:
            return static_cast<std::size_t>(object.via.u64 & 1);
    }
}

void chatBenchPackOurs(benchmark::State& state, bool voice) {
    const MessagePackValue frame = chatBenchFrame(voice);
    for (auto _ : state) {
        benchmark::DoNotOptimize(halyard::MessagePackPacker::pack(frame));
    }
}

void chatBenchPackRaw(benchmark::State& state, bool voice) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(chatBenchRawPack(voice));
    }
}

void chatBenchPackRawSized(benchmark::State& state, bool voice) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(chatBenchRawPackSized(voice));
    }
}

void chatBenchParseOurs(benchmark::State& state, bool voice) {
    const std::vector<std::uint8_t> bytes = chatBenchRawPack(voice);
    for (auto _ : state) {
        benchmark::DoNotOptimize(halyard::MessagePackParser::parseData(bytes));
    }
}

void chatBenchParseRaw(benchmark::State& state, bool voice) {
    const std::vector<std::uint8_t> bytes = chatBenchRawPack(voice);
    for (auto _ : state) {
        msgpack_unpacked unpacked;
        msgpack_unpacked_init(&unpacked);
        std::size_t offset = 0;
        std::vector<std::vector<std::uint8_t>> kept;
        if (msgpack_unpack_next(&unpacked, reinterpret_cast<const char*>(bytes.data()), bytes.size(), &offset) ==
            MSGPACK_UNPACK_SUCCESS) {
            benchmark::DoNotOptimize(chatBenchRawKeep(unpacked.data, kept));
        }
        benchmark::DoNotOptimize(kept);
        msgpack_unpacked_destroy(&unpacked);
    }
}

}  // namespace

BENCHMARK_CAPTURE(chatBenchPackOurs, text, false)->Name("PackTextFrame/ours");
BENCHMARK_CAPTURE(chatBenchPackRaw, text, false)->Name("PackTextFrame/raw");
BENCHMARK_CAPTURE(chatBenchPackOurs, voice, true)->Name("PackVoiceFrame120K/ours");
BENCHMARK_CAPTURE(chatBenchPackRawSized, voice, true)->Name("PackVoiceFrame120K/raw");
BENCHMARK_CAPTURE(chatBenchParseOurs, text, false)->Name("ParseTextFrame/ours");
BENCHMARK_CAPTURE(chatBenchParseRaw, text, false)->Name("ParseTextFrame/raw");
BENCHMARK_CAPTURE(chatBenchParseOurs, voice, true)->Name("ParseVoiceFrame120K/ours");
BENCHMARK_CAPTURE(chatBenchParseRaw, voice, true)->Name("ParseVoiceFrame120K/raw");

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
