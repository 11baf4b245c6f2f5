// Encoding and writing 60 s of speech as a voice note through Encapsulator against a direct libspeex + libogg
// loop: the same PCM, quality 4, one 20-byte frame per packet, libogg's own page cutting, pages appended to a
// file as they are cut. Ours also cuts the PCM from capture-sized buffers and hands it to its writer thread,
// which is the work a recording does; a run ends when the last page is on the disk.

#include <speex/speex.h>
#include <speex/speex_header.h>
#include <ogg/ogg.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/voicenote/EncapsulatingDelegate.h"
#include "media/voicenote/Encapsulator.h"
#include "platform/av/SpeechLikeSignal.h"
#include "support/RatioReporter.h"

namespace {

// Only the direct loop passes this value on; Encapsulator is given no quality in this benchmark,
// so the comparison holds while its own setting is the same.
constexpr int kQuality = 4;
// One narrowband frame: 160 samples at 8000 Hz are 20 ms.
constexpr std::size_t kFrameSamples = 160;
// 8000 bytes are 4000 samples, or 25 whole frames, so 60 s of PCM (960,000 bytes) reaches
// Encapsulator in 120 buffers.
constexpr std::size_t kCaptureBufferBytes = 8000;
constexpr std::size_t kSeconds = 60;

// Lets the benchmark wait for the writer's report.
class CompletionWaiter : public lumesca::EncapsulatingDelegate {
  public:
    void encapsulatingOver(lumesca::Encapsulator&, const std::filesystem::path&) override { finish(true); }
    void encapsulatingFailed(lumesca::Encapsulator&, const std::filesystem::path&) override { finish(false); }

    // Blocks until a report arrives, then clears finished_ so that one waiter can serve every
    // iteration. The predicate also covers a report that came before the wait began, which a bare
    // wait would miss.
    bool wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
        finished_ = false;
        return written_;
    }

  private:
    void finish(bool written) {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            written_ = written;
        }
        // Notifying after the lock is released spares the woken thread from blocking at once on
        // mutex_.
        done_.notify_all();
    }

    std::mutex mutex_;  // guards finished_ and written_
    std::condition_variable done_;
    bool finished_ = false;
    bool written_ = false;
};

// The process id keeps two benchmark processes running at the same time from writing to one file.
std::filesystem::path benchFile(const char* name) {
    return std::filesystem::temp_directory_path() / ("lumesca-bench-" + std::to_string(getpid()) + "-" + name);
}

void writeOurs(benchmark::State& state, const std::vector<std::int16_t>& pcm) {
    const auto path = benchFile("ours");
    const auto waiter = std::make_shared<CompletionWaiter>();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    const std::size_t size = pcm.size() * sizeof(std::int16_t);
    for (auto _ : state) {
        // A new Encapsulator for each iteration puts its construction and destruction inside the
        // timed work, as the direct loop does with its encoder and stream.
        lumesca::Encapsulator encapsulator(path);
        encapsulator.setDelegete(waiter);
        if (!encapsulator.prepareForEncapsulating()) {
            state.SkipWithError("the header pages could not be written");
            break;
        }
        // Offsets are in bytes, not samples. The min shortens the last buffer when the size is no
        // multiple of 8000, so nothing is read past the end of the PCM.
        for (std::size_t offset = 0; offset < size; offset += kCaptureBufferBytes) {
            encapsulator.inputPCMDataFromBuffer_size(bytes + offset, std::min(kCaptureBufferBytes, size - offset));
        }
        encapsulator.stopEncapsulating(false);
        // The wait keeps the writer's remaining work inside the iteration. Without it the loop
        // would mostly time the handing over of buffers, and the next iteration could start on the
        // same path too early.
        if (!waiter->wait()) {
            state.SkipWithError("a page could not be written");
            break;
        }
    }
    // Throughput counts the PCM taken in, not the much smaller encoded output; writeRaw counts the
    // same way, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    std::filesystem::remove(path);
}

// libogg keeps a page's header and body in separate memory, and the file needs them back to back,
// header first. A short write of either one makes the result false.
bool appendPage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

bool writeRawOnce(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    void* encoder = speex_encoder_init(&speex_nb_mode);
    int quality = kQuality;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_page page;
    // Once a write fails this stays false and later pages are no longer written, but the loops
    // below still drain the stream, so every path reaches the cleanup at the end.
    bool written = true;

    SpeexHeader header;
    speex_init_header(&header, 8000, 1, &speex_nb_mode);
    header.vbr = 1;
    // Must agree with the encoding loop, which puts exactly one frame into each packet.
    header.frames_per_packet = 1;
    int headerBytes = 0;
    char* headerPacket = speex_header_to_packet(&header, &headerBytes);
    ogg_packet packet{reinterpret_cast<unsigned char*>(headerPacket), headerBytes, 1, 0, 0, 0};
    ogg_stream_packetin(&stream, &packet);
    // ogg_stream_packetin has copied the packet into the stream, so its memory can be released
    // before the page is cut.
    speex_header_free(headerPacket);
    // Flushing forces out a page that is not yet full, so each header packet ends its own page and
    // the audio starts on a fresh one.
    while (ogg_stream_flush(&stream, &page) != 0) {
        written = written && appendPage(file, page);
    }
    unsigned char comment[35] = {27};
    packet = ogg_packet{comment, sizeof comment, 0, 0, 0, 1};
    ogg_stream_packetin(&stream, &packet);
    while (ogg_stream_flush(&stream, &page) != 0) {
        written = written && appendPage(file, page);
    }

    char frame[200];
    std::int64_t packets = 0;
    // A tail shorter than one frame would be left out; 60 s gives 480,000 / 160 = 3000 packets
    // with nothing over.
    for (std::size_t offset = 0; offset + kFrameSamples <= pcm.size(); offset += kFrameSamples) {
        // Without the reset each packet would also carry the bits of the frames before it.
        speex_bits_reset(&bits);
        speex_encode_int(encoder, const_cast<spx_int16_t*>(pcm.data() + offset), &bits);
        const int frameBytes = speex_bits_write(&bits, frame, sizeof frame);
        ++packets;
        // The granule position counts the samples up to the end of this packet, and numbering goes
        // on after header packets 0 and 1. The first frame gets position 160 and number 2, the
        // last 480,000 and number 3001.
        packet = ogg_packet{reinterpret_cast<unsigned char*>(frame), frameBytes, 0, 0, 160 * packets, 1 + packets};
        ogg_stream_packetin(&stream, &packet);
        // Returns 0 until libogg has gathered enough for a page, so most packets write nothing;
        // the flush after the loop brings out what remains.
        while (ogg_stream_pageout(&stream, &page) != 0) {
            written = written && appendPage(file, page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        written = written && appendPage(file, page);
    }
    ogg_stream_clear(&stream);
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    // fclose stands first so that it runs even after a failed write. It also pushes out stdio's
    // buffer, so its own failure counts as a failed write.
    return std::fclose(file) == 0 && written;
}

void writeRaw(benchmark::State& state, const std::vector<std::int16_t>& pcm) {
    const auto path = benchFile("raw");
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
    // The signal is made once, outside the timing, and both lambdas hold a share of it because
    // they run after registration, from runWithRatios.
    const auto pcm = std::make_shared<const std::vector<std::int16_t>>(
        av::speechLikeSignal(kSeconds * 8000));
    // Wall time is needed because the writer thread's work would not show in the benchmark
    // thread's CPU time. The /ours and /raw endings are what the ratio report pairs by.
    benchmark::RegisterBenchmark("VoiceNoteWrite/60s/ours", [pcm](benchmark::State& state) { writeOurs(state, *pcm); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("VoiceNoteWrite/60s/raw", [pcm](benchmark::State& state) { writeRaw(state, *pcm); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return lumesca::bench::runWithRatios(argc, argv);
}
