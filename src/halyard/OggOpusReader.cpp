#include "halyard/OggOpusReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <ogg/ogg.h>
#include <opusfile.h>

namespace halyard {

namespace {

class OggOpusReaderSync {
  public:
    OggOpusReaderSync() { ogg_sync_init(&state_); }
    OggOpusReaderSync(const OggOpusReaderSync&) = delete;
    OggOpusReaderSync& operator=(const OggOpusReaderSync&) = delete;
    ~OggOpusReaderSync() { ogg_sync_clear(&state_); }
    ogg_sync_state* get() { return &state_; }

  private:
    ogg_sync_state state_{};
};

// Whether every page of the file belongs to one logical stream that begins once. A voice message is one
// recording; a chained file is not one any client makes, and opusfile 0.12 leaks the comment header of a
// later link whose timestamps it then refuses, so such files are refused before opusfile sees them.
bool oggOpusReaderHoldsOneStream(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    OggOpusReaderSync sync;
    constexpr long kChunkBytes = 16384;
    std::optional<int> serial;
    int beginnings = 0;
    while (file) {
        char* const buffer = ogg_sync_buffer(sync.get(), kChunkBytes);
        if (buffer == nullptr) {
            return false;
        }
        file.read(buffer, kChunkBytes);
        ogg_sync_wrote(sync.get(), static_cast<long>(file.gcount()));
        ogg_page page{};
        // -1 reports bytes skipped to find the next page, which may still follow.
        for (int found = 0; (found = ogg_sync_pageout(sync.get(), &page)) != 0;) {
            if (found < 0) {
                continue;
            }
            if (serial.has_value() && *serial != ogg_page_serialno(&page)) {
                return false;
            }
            serial = ogg_page_serialno(&page);
            beginnings += ogg_page_bos(&page) != 0 ? 1 : 0;
            if (beginnings > 1) {
                return false;
            }
        }
    }
    return serial.has_value();
}

}  // namespace

OggOpusReader::~OggOpusReader() {
    close();
}

int OggOpusReader::open(const std::filesystem::path& path) {
    close();
    if (!oggOpusReaderHoldsOneStream(path)) {
        return 0;
    }
    int error = 0;
    file_ = op_open_file(path.c_str(), &error);
    if (file_ == nullptr || error != 0) {
        close();
        return 0;
    }
    seekable_ = op_seekable(file_) != 0;
    total_ = std::clamp<std::int64_t>(op_pcm_total(file_, -1), 0, kMostSamples);
    return 1;
}

std::int64_t OggOpusReader::position() const {
    return std::max<std::int64_t>(op_pcm_tell(file_), 0);
}

int OggOpusReader::decodeMono(std::int16_t* out, int samples) {
    const int channels = op_channel_count(file_, -1);
    if (channels <= 1) {
        return op_read(file_, out, samples, nullptr);
    }
    // A link of more channels: decode interleaved, at most one longest Opus packet at a time, then average
    // each frame.
    constexpr int kLongestPacketSamples = 5760;
    samples = std::min(samples, kLongestPacketSamples);
    std::vector<opus_int16> interleaved(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels));
    int link = -1;
    const int frames = op_read(file_, interleaved.data(), static_cast<int>(interleaved.size()), &link);
    const int linkChannels = std::max(op_channel_count(file_, link), 1);
    for (int frame = 0; frame < frames; ++frame) {
        int sum = 0;
        for (int channel = 0; channel < linkChannels; ++channel) {
            sum += interleaved[static_cast<std::size_t>(frame * linkChannels + channel)];
        }
        out[frame] = static_cast<std::int16_t>(sum / linkChannels);
    }
    return frames;
}

void OggOpusReader::read(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    if (file_ != nullptr && !finished_) {
        const std::int64_t start = position();
        std::int64_t samplesRead = 0;
        bool ended = false;
        std::vector<std::int16_t> pcm(buffer.size() / 2);
        while (!ended && filled / 2 < pcm.size()) {
            const auto wanted = static_cast<int>(std::min<std::size_t>(pcm.size() - filled / 2, 1u << 20));
            const int decoded = decodeMono(pcm.data() + filled / 2, wanted);
            if (decoded > 0) {
                filled += static_cast<std::size_t>(decoded) * 2;
                samplesRead += decoded;
            } else {
                ended = true;
            }
        }
        std::memcpy(buffer.data(), pcm.data(), filled);
        if (ended || start + samplesRead >= total_) {
            finished_ = true;
        }
    }
    // What could not be decoded is silence, never what the buffer held before.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.end(), std::uint8_t{0});
}

int OggOpusReader::seek(std::int64_t delta) {
    if (file_ == nullptr || !seekable_) {
        return 0;
    }
    std::int64_t target = std::max<std::int64_t>(delta + position(), 0);
    if (target >= total_) {
        target = std::max<std::int64_t>(total_ - 1, 0);
    }
    if (op_pcm_seek(file_, target) != 0) {
        return 0;
    }
    finished_ = false;
    return 1;
}

void OggOpusReader::close() {
    if (file_ != nullptr) {
        op_free(file_);
        file_ = nullptr;
    }
    seekable_ = false;
    total_ = 0;
    finished_ = false;
}

}  // namespace halyard
