#include "halyard/OggOpusReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <opusfile.h>

namespace halyard {

OggOpusReader::~OggOpusReader() {
    close();
}

int OggOpusReader::open(const std::filesystem::path& path) {
    close();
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
