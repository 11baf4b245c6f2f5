/*
 * Encodes 16-bit mono PCM with Opus, wraps the packets in Ogg pages and appends those to a part
 * file, which is renamed at the end. open() sets up encoder and stream and writes two header
 * packets; each writeFrame() then encodes one frame and lets writePages() move finished pages to
 * the file. Both share the granule and segment counters that decide when a page is cut. close()
 * and discard() go through finish(), after which the object can be opened again.
 */
#include "halyard/OggOpusWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include <ogg/ogg.h>
#include <opus.h>

#include "platform/os/PartFiles.h"
#include "platform/os/Random.h"

namespace halyard {
namespace {

// Room for three of the largest Opus frames and their framing; the encoder gets a tenth of it per packet.
constexpr std::size_t kOggOpusPacketBufferBytes = 3 * 1275 + 7;
constexpr opus_int32 kOggOpusPacketLimit = static_cast<opus_int32>(kOggOpusPacketBufferBytes / 10);
constexpr long kOggOpusPageFill = 255 * 255;
constexpr int kOggOpusSerialBound = 0x7fffffff;

// Lowest byte first, whatever the host order: 16000 (0x3E80) in four bytes is 80 3E 00 00.
void oggOpusPutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

// The result is 19 bytes long. The rate in it only records the input; granule positions and
// pre-skip count at 48 kHz regardless.
std::vector<std::uint8_t> oggOpusIdentificationHeader(int preSkip) {
    std::vector<std::uint8_t> header{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
    oggOpusPutLittleEndian(header, static_cast<std::uint32_t>(preSkip), 2);
    oggOpusPutLittleEndian(header, OggOpusWriter::kInputSampleRate, 4);
    oggOpusPutLittleEndian(header, 0, 2);  // output gain
    header.push_back(0);                   // mapping family: mono or stereo, no table
    return header;
}

// The vendor and no comments, padded with zeros by at least 512 bytes so that the packet is whole 255-byte
// lacing values less one byte.
std::vector<std::uint8_t> oggOpusCommentHeader(std::string_view vendor) {
    std::vector<std::uint8_t> header{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    oggOpusPutLittleEndian(header, static_cast<std::uint32_t>(vendor.size()), 4);
    header.insert(header.end(), vendor.begin(), vendor.end());
    oggOpusPutLittleEndian(header, 0, 4);
    // 16 covers the magic, the vendor length and the comment count. A vendor of 13 characters
    // gives 796 / 255 = 3, so 764 bytes: lacing values 255, 255 and 254, the last of which ends
    // the packet.
    const std::size_t padded = ((16 + vendor.size() + 512 + 255) / 255) * 255 - 1;
    header.resize(padded, 0);
    return header;
}

}  // namespace

struct OggOpusWriter::Stream {
    ogg_stream_state state{};
};

void OggOpusWriter::EncoderDestroyer::operator()(OpusEncoder* encoder) const {
    opus_encoder_destroy(encoder);
}

// Defined here, where Stream is complete, because unique_ptr<Stream> must be able to delete it;
// the same goes for the destructor.
OggOpusWriter::OggOpusWriter() = default;

// A writer destroyed with a file open gives that file its final name; call discard() first to drop
// it.
OggOpusWriter::~OggOpusWriter() {
    close();
}

int OggOpusWriter::open(const std::filesystem::path& path) {
    discard();
    // A folder under the name could never be replaced by the file: refuse before any page is written.
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError)) {
        return 0;
    }
    path_ = path;
    partPath_ = os::partFileFor(path);
    file_.reset(std::fopen(partPath_.c_str(), "wb"));
    if (!file_) {
        return 0;
    }
    // From here on a return of 0 leaves the part file open: discard() removes it, while close()
    // would still rename it.
    int error = OPUS_OK;
    encoder_.reset(opus_encoder_create(kInputSampleRate, 1, OPUS_APPLICATION_AUDIO, &error));
    if (!encoder_ || error != OPUS_OK) {
        return 0;
    }
    packet_.assign(kOggOpusPacketBufferBytes, 0);
    if (opus_encoder_ctl(encoder_.get(), OPUS_SET_BITRATE(kBitrate)) != OPUS_OK) {
        return 0;
    }
    opus_encoder_ctl(encoder_.get(), OPUS_SET_LSB_DEPTH(16));
    opus_int32 lookAhead = 0;
    if (opus_encoder_ctl(encoder_.get(), OPUS_GET_LOOKAHEAD(&lookAhead)) != OPUS_OK) {
        return 0;
    }
    // The look-ahead is counted at 16 kHz, the pre-skip at 48 kHz: 104 samples become 312.
    preSkip_ = static_cast<int>(lookAhead * (48000.0 / kInputSampleRate));
    stream_ = std::make_unique<Stream>();
    if (ogg_stream_init(&stream_->state, static_cast<int>(os::randomBelow(kOggOpusSerialBound))) != 0) {
        stream_.reset();
        return 0;
    }
    if (!writeHeaderPacket(oggOpusIdentificationHeader(preSkip_), 0, true) ||
        !writeHeaderPacket(oggOpusCommentHeader(opus_get_version_string()), 1, false)) {
        return 0;
    }
    return 1;
}

// Flushing at once puts the packet on a page of its own. libogg copies the bytes in
// ogg_stream_packetin, so the caller's temporary vector need not outlive the call.
bool OggOpusWriter::writeHeaderPacket(std::span<const std::uint8_t> packet, std::int64_t packetNumber,
                                      bool beginning) {
    ogg_packet op{};
    op.packet = const_cast<unsigned char*>(packet.data());
    op.bytes = static_cast<long>(packet.size());
    op.b_o_s = beginning ? 1 : 0;
    op.granulepos = 0;
    op.packetno = packetNumber;
    ogg_stream_packetin(&stream_->state, &op);
    return writePages([this](ogg_page& page) { return ogg_stream_flush(&stream_->state, &page) != 0; });
}

template <typename TakePage>
bool OggOpusWriter::writePages(TakePage takePage) {
    ogg_page page{};
    while (takePage(page)) {
        const auto header = static_cast<std::size_t>(page.header_len);
        const auto body = static_cast<std::size_t>(page.body_len);
        if (std::fwrite(page.header, 1, header, file_.get()) + std::fwrite(page.body, 1, body, file_.get()) !=
            header + body) {
            return false;
        }
        // A page on which no packet ends has granule position -1, which must not be taken as the
        // last position.
        if (ogg_page_packets(&page) > 0) {
            lastPageGranule_ = ogg_page_granulepos(&page);
        }
        pendingSegments_ -= page.header[26];
    }
    return true;
}

int OggOpusWriter::writeFrame(std::span<const std::uint8_t> pcm) {
    if (!file_ || !encoder_ || !stream_ || ended_ || pcm.size() < 2) {
        return 0;
    }
    // Bytes past one frame and an odd last byte are ignored. 1000 bytes are 500 samples: they are
    // encoded as a full frame with 460 zeros behind them and end the stream.
    const auto samples = static_cast<int>(std::min<std::size_t>(pcm.size() / 2, kFrameSamples));
    ++packetIndex_;
    totalSamples_ += samples;
    const bool end = samples < kFrameSamples;
    std::array<opus_int16, kFrameSamples> frame{};
    std::memcpy(frame.data(), pcm.data(), static_cast<std::size_t>(samples) * 2);
    const opus_int32 bytes = opus_encode(encoder_.get(), frame.data(), kFrameSamples, packet_.data(), kOggOpusPacketLimit);
    if (bytes < 0) {
        return 0;
    }
    encoderGranule_ += kGranulePerFrame;
    const std::int64_t segments = (bytes + 255) / 255;

    const auto flushFilled = [this](ogg_page& page) {
        return ogg_stream_flush_fill(&stream_->state, &page, kOggOpusPageFill) != 0;
    };
    // Nothing is ever left pending, as each packet is flushed onto a page of its own below; this keeps a
    // page from growing past 255 segments or holding packets of two granule positions should that change.
    const auto mustFlushEarly = [&] {
        return (segments <= 255 && pendingSegments_ + segments > 255) || encoderGranule_ - lastPageGranule_ > 0;
    };
    if (mustFlushEarly()) {
        if (!writePages([&](ogg_page& out) { return mustFlushEarly() && flushFilled(out); })) {
            return 0;
        }
    }

    ogg_packet op{};
    op.packet = packet_.data();
    op.bytes = bytes;
    op.e_o_s = end ? 1 : 0;
    op.granulepos = encoderGranule_;
    if (end) {
        // The end of the real audio, but never past the end of what the packets carry: a last frame of more
        // than 856 real samples would otherwise claim up to 6.4 ms that no packet holds.
        const std::int64_t realEnd = (totalSamples_ * 48000 + kInputSampleRate - 1) / kInputSampleRate + preSkip_;
        // With a pre-skip of 312, two full frames and 500 samples end at 2420 * 3 + 312 = 7572,
        // below the 8640 of three packets; with 900 samples the sum is 8772 and is held to 8640.
        op.granulepos = std::min(realEnd, encoderGranule_);
    }
    op.packetno = packetIndex_ + 2;
    ogg_stream_packetin(&stream_->state, &op);
    pendingSegments_ += segments;
    // Set before the pages go out, so no frame may follow even when writing this last one fails.
    ended_ = end;

    // The second test is what gives each packet its own page: after the first frame it reads 2880
    // + 2880 - 0 > 0.
    const bool flushNow = end || encoderGranule_ + kGranulePerFrame - lastPageGranule_ > 0 || pendingSegments_ >= 255;
    const bool written = writePages([&](ogg_page& page) {
        return flushNow ? flushFilled(page) : ogg_stream_pageout_fill(&stream_->state, &page, kOggOpusPageFill) != 0;
    });
    if (!written || std::fflush(file_.get()) != 0) {
        return 0;
    }
    return 1;
}

bool OggOpusWriter::close() {
    const bool wasOpen = isOpen();
    const std::filesystem::path path = std::exchange(path_, {});
    const std::filesystem::path partPath = std::exchange(partPath_, {});
    if (!wasOpen) {
        return false;
    }
    std::error_code error;
    // Closing writes out what stdio still holds, so its result must be known before the file gets
    // its name.
    if (!finish()) {
        std::filesystem::remove(partPath, error);
        return false;
    }
    std::filesystem::rename(partPath, path, error);
    if (error) {
        std::filesystem::remove(partPath, error);
        return false;
    }
    return true;
}

void OggOpusWriter::discard() {
    const bool wasOpen = isOpen();
    finish();
    if (wasOpen) {
        std::error_code ignored;
        std::filesystem::remove(partPath_, ignored);
    }
    path_.clear();
    partPath_.clear();
}

// Leaves partPath_ alone, as discard() still has to remove that file. With nothing open it just
// resets the counters and returns true.
bool OggOpusWriter::finish() {
    if (stream_) {
        ogg_stream_clear(&stream_->state);
        stream_.reset();
    }
    encoder_.reset();
    packet_.clear();
    packet_.shrink_to_fit();
    // release() gives up the pointer, so the deleter does not close the file a second time.
    const bool flushed = !file_ || std::fclose(file_.release()) == 0;
    preSkip_ = 0;
    packetIndex_ = -1;
    totalSamples_ = 0;
    encoderGranule_ = 0;
    lastPageGranule_ = 0;
    pendingSegments_ = 0;
    ended_ = false;
    return flushed;
}

}  // namespace halyard
