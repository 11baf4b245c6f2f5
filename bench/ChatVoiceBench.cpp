// Encoding and writing 60 s of 16 kHz speech as a chat voice file through OggOpusWriter against a direct
// libopus + libogg loop: the same PCM, the same encoder settings (16000 bit/s, 16-bit depth, 60 ms frames),
// the same two header pages, one packet per page, each page written to the file as soon as it is cut.

#include <ogg/ogg.h>
#include <opus.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "halyard/OggOpusWriter.h"
#include "platform/av/SpeechLikeSignal.h"
#include "support/RatioReporter.h"

namespace {

constexpr std::size_t kSeconds = 60;
constexpr int kRate = 16000;
// 960 samples at 16 kHz last 60 ms, so 60 s of speech is 960,000 samples, or exactly 1,000 frames.
constexpr int kFrameSamples = 960;

// The process id keeps runs going on at the same time from writing to each other's files.
std::filesystem::path chatVoiceBenchFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("lumesca-bench-" + std::to_string(getpid()) + "-" + name);
}

void writeOurs(benchmark::State& state, const std::vector<std::int16_t>& pcm) {
    const auto path = chatVoiceBenchFile("ours.opus");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    const std::size_t size = pcm.size() * sizeof(std::int16_t);
    for (auto _ : state) {
        halyard::OggOpusWriter writer;
        if (writer.open(path) != 1) {
            state.SkipWithError("the header pages could not be written");
            break;
        }
        // Offsets count bytes, two per sample, so a full frame is 1,920 bytes; the minimum keeps a
        // shorter last frame within the buffer.
        for (std::size_t offset = 0; offset < size; offset += kFrameSamples * 2) {
            if (writer.writeFrame({bytes + offset, std::min<std::size_t>(kFrameSamples * 2, size - offset)}) != 1) {
                state.SkipWithError("a frame could not be written");
                break;
            }
        }
        // Closing is part of the timed work here, as fclose is on the raw side.
        writer.close();
    }
    // Throughput is measured in PCM read, 1,920,000 bytes per iteration, and not in Opus bytes
    // written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    std::filesystem::remove(path);
}

// libogg keeps a page's header and body in separate buffers; the page counts as written only if
// both went out in full.
bool appendPage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

// Flushing cuts a page even when it is not full, so calling this after each packet gives every
// packet a page of its own. The append stands before the && so that later pages are still
// attempted after a failure.
bool flushPages(ogg_stream_state& stream, std::FILE* file) {
    ogg_page page;
    bool written = true;
    while (ogg_stream_flush(&stream, &page) != 0) {
        written = appendPage(file, page) && written;
    }
    return written && std::fflush(file) == 0;
}

bool writeRawOnce(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(kRate, 1, OPUS_APPLICATION_AUDIO, &error);
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(16000));
    opus_encoder_ctl(encoder, OPUS_SET_LSB_DEPTH(16));
    opus_int32 lookAhead = 0;
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookAhead));
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    // Ogg Opus counts pre-skip at 48 kHz while the encoder reports its look-ahead at 16 kHz, hence
    // the factor of three: 104 samples would become 312, stored low byte first as 0x38 0x01.
    const auto preSkip = static_cast<std::uint16_t>(lookAhead * 3);
    // After the magic come version 1, one channel, the pre-skip, the input rate (0x3e80 is 16000,
    // little-endian), zero gain and mapping family 0.
    unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1,
                              static_cast<unsigned char>(preSkip), static_cast<unsigned char>(preSkip >> 8),
                              0x80, 0x3e, 0, 0, 0, 0, 0};
    // The 1 after the size marks the beginning of the stream. This packet is flushed before the
    // tags are added because the format wants the identification header alone on the first page.
    ogg_packet packet{head, sizeof head, 1, 0, 0, 0};
    ogg_stream_packetin(&stream, &packet);
    bool written = flushPages(stream, file);
    const std::string vendor = opus_get_version_string();
    // Rounds up to one less than a multiple of 255: a 13-byte vendor string needs 541 bytes, which
    // gives 3 * 255 - 1 = 764. The zero fill also supplies the upper length bytes and a comment
    // count of zero.
    std::vector<unsigned char> tags(((16 + vendor.size() + 512 + 255) / 255) * 255 - 1, 0);
    std::copy_n("OpusTags", 8, tags.begin());
    tags[8] = static_cast<unsigned char>(vendor.size());
    std::copy(vendor.begin(), vendor.end(), tags.begin() + 12);
    packet = ogg_packet{tags.data(), static_cast<long>(tags.size()), 0, 0, 0, 1};
    ogg_stream_packetin(&stream, &packet);
    written = flushPages(stream, file) && written;

    std::vector<std::int16_t> frame(kFrameSamples);
    unsigned char encoded[383];
    std::int64_t packets = 0;
    for (std::size_t offset = 0; offset < pcm.size(); offset += kFrameSamples) {
        const std::size_t count = std::min<std::size_t>(kFrameSamples, pcm.size() - offset);
        // A short last frame is filled up with silence, because the encoder is always given 960
        // samples.
        std::fill(std::copy_n(pcm.begin() + static_cast<std::ptrdiff_t>(offset), count, frame.begin()), frame.end(), 0);
        const opus_int32 bytes = opus_encode(encoder, frame.data(), kFrameSamples, encoded, sizeof encoded);
        ++packets;
        // Granule positions are in 48 kHz samples, 2,880 per frame. The headers took packet
        // numbers 0 and 1, so the first audio packet has position 2880 and number 2.
        packet = ogg_packet{encoded, bytes, 0, count < kFrameSamples ? 1 : 0, 2880 * packets, 1 + packets};
        ogg_stream_packetin(&stream, &packet);
        written = flushPages(stream, file) && written;
    }
    ogg_stream_clear(&stream);
    opus_encoder_destroy(encoder);
    // The file is closed whatever happened before, and a failed close also makes the result false.
    return std::fclose(file) == 0 && written;
}

void writeRaw(benchmark::State& state, const std::vector<std::int16_t>& pcm) {
    const auto path = chatVoiceBenchFile("raw.opus");
    for (auto _ : state) {
        if (!writeRawOnce(path, pcm)) {
            state.SkipWithError("the raw file could not be written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pcm.size() * sizeof(std::int16_t)));
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    // Made once, before any timing; both lambdas hold the shared pointer, which keeps the samples
    // alive while the benchmarks run.
    const auto pcm = std::make_shared<const std::vector<std::int16_t>>(
        av::speechLikeSignal(kSeconds * kRate, kRate));
    benchmark::RegisterBenchmark("ChatVoiceWrite/60s/ours", [pcm](benchmark::State& state) { writeOurs(state, *pcm); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ChatVoiceWrite/60s/raw", [pcm](benchmark::State& state) { writeRaw(state, *pcm); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return lumesca::bench::runWithRatios(argc, argv);
}
