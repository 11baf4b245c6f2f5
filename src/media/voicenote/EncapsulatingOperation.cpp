/*
 * Turns incoming PCM bytes into an Ogg file of Speex packets, appending one page at a time. The
 * two leading pages are written on the caller's thread; after that inputPCMData slices bytes into
 * frame-sized chunks, and main takes them off the queue, encodes them and passes the packets to
 * libogg, which decides when an audio page is full. Producer and loop meet under inputMutex_, and
 * the condition variable wakes the loop for new chunks, a stop or a cancel. writeHeaderWithComment
 * has to finish before main runs, since both use the Ogg state without a lock.
 */
#include "media/voicenote/EncapsulatingOperation.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "media/voicenote/SpeexCodec.h"
#include "media/voicenote/VoiceNoteHeader.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/PartFiles.h"
#include "platform/os/Random.h"

namespace lumesca {
namespace {

constexpr std::uint32_t kSerialNumberModulus = 8888;
// Packets are numbered 0 (header), 1 (comment), then 2, 3, ... for the audio.
constexpr std::int64_t kFirstAudioPacketNumber = 2;

// Folds the bytes with the first as the highest, then reduces the value to 0..8887, which fits an
// int. Bytes 00 00 30 39 give 12345, and 12345 % 8888 = 3457.
int encapsulatingOperationSerialNumber() {
    const std::string bytes = os::randomBytes(4);
    std::uint32_t value = 0;
    for (const char byte : bytes) {
        // Where char is signed, a byte of 0x80 or more would without the cast widen to ones in the
        // upper 24 bits and swamp the earlier bytes.
        value = (value << 8) | static_cast<std::uint8_t>(byte);
    }
    return static_cast<int>(value % kSerialNumberModulus);
}

ogg_packet encapsulatingOperationPacket(std::span<const std::uint8_t> bytes, bool beginningOfStream,
                                        std::int64_t granule, std::int64_t number) {
    ogg_packet packet{};
    // libogg copies the body and never writes through this pointer.
    packet.packet = const_cast<unsigned char*>(bytes.data());
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = beginningOfStream ? 1 : 0;
    packet.e_o_s = 0;
    packet.granulepos = granule;
    packet.packetno = number;
    return packet;
}

}  // namespace

// Members are built in the order the class declares them, so fileName_ must stay ahead of
// writingFileName_, and that ahead of pagesFile_: each is made from the one before.
EncapsulatingOperation::EncapsulatingOperation(std::filesystem::path fileName)
    : fileName_(std::move(fileName)),
      writingFileName_(writingFileName(fileName_)),
      serialNumber_(encapsulatingOperationSerialNumber()),
      pagesFile_(writingFileName_) {
    ogg_stream_init(&oggStreamState_, serialNumber_);
}

EncapsulatingOperation::~EncapsulatingOperation() {
    ogg_stream_clear(&oggStreamState_);
}

std::filesystem::path EncapsulatingOperation::writingFileName(const std::filesystem::path& fileName) {
    return os::partFileFor(fileName);
}

bool EncapsulatingOperation::writeHeaderWithComment(std::span<const std::uint8_t> headerPacket,
                                                    std::string_view vendorLabel) {
    mPacketCount_ = 0;
    mGranulepos_ = 0;
    auto header = encapsulatingOperationPacket(headerPacket, true, 0, 0);
    // The flush ends the page after this one packet. Without it the comment packet below would
    // wait in the stream and share its page with audio.
    bool written = ogg_stream_packetin(&oggStreamState_, &header) == 0 && outputAPage_endOfSteam(true, false);
    if (written) {
        spdlog::debug("ogg header writed");
        const auto commentBytes = voicenote::makeCommentPacket(vendorLabel);
        auto comment = encapsulatingOperationPacket(commentBytes, false, 0, 1);
        written = ogg_stream_packetin(&oggStreamState_, &comment) == 0 && outputAPage_endOfSteam(true, false);
    }
    if (!written) {
        failWriting();
        return false;
    }
    spdlog::debug("ogg comment writed");
    return true;
}

void EncapsulatingOperation::inputPCMData(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(inputMutex_);
        if (!moreDataInputing_) {
            return;
        }
        tempData_.insert(tempData_.end(), bytes.begin(), bytes.end());
        std::size_t cut = 0;
        // Bytes short of a frame wait in tempData_ for the next call: 500 bytes give one chunk and
        // leave 180, and 200 more make 380, so one chunk and 60 left. A remainder still there when
        // input stops is not encoded.
        while (tempData_.size() - cut >= voicenote::kFrameBytes) {
            auto& chunk = pcmDatas_.emplace_back();
            std::copy_n(tempData_.begin() + static_cast<std::ptrdiff_t>(cut), chunk.size(), chunk.begin());
            cut += chunk.size();
        }
        tempData_.erase(tempData_.begin(), tempData_.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    inputChanged_.notify_one();
}

void EncapsulatingOperation::stopInput(bool cancel) {
    {
        std::lock_guard lock(inputMutex_);
        moreDataInputing_ = false;
        // A cancel may still follow a plain stop; a repeated one changes nothing.
        if (cancel && !isCanceled_) {
            // What is written stays for the caller, under the file's name at once; a page being written
            // ends in the same file.
            isCanceled_ = true;
            publishFileLocked();
        }
    }
    inputChanged_.notify_one();
}

bool EncapsulatingOperation::isAcceptingInput() const {
    std::lock_guard lock(inputMutex_);
    return moreDataInputing_;
}

std::deque<EncapsulatingOperation::PcmChunk> EncapsulatingOperation::pcmDatas() const {
    std::lock_guard lock(inputMutex_);
    return pcmDatas_;
}

EncapsulatingOperation::Outcome EncapsulatingOperation::outcome() const {
    std::lock_guard lock(inputMutex_);
    return outcome_;
}

void EncapsulatingOperation::main() {
    SpeexCodec codec;
    codec.open(voicenote::kEncoderQuality);
    bool written = true;
    std::array<std::int16_t, voicenote::kFrameSamples> samples{};
    while (written) {
        {
            std::unique_lock lock(inputMutex_);
            inputChanged_.wait(lock, [this] { return isCanceled_ || !pcmDatas_.empty() || !moreDataInputing_; });
            // A plain stop still drains the queue: with three chunks waiting the loop runs three
            // more times and leaves on the empty queue. A cancel leaves at once and drops them.
            if (isCanceled_ || pcmDatas_.empty()) {
                break;
            }
            // The chunk's bytes are native-order samples.
            std::memcpy(samples.data(), pcmDatas_.front().data(), voicenote::kFrameBytes);
            pcmDatas_.pop_front();
        }
        // Encoding and disk work run with the mutex released, so the capture thread can keep
        // queuing chunks meanwhile.
        written = inputOggPacketFromSpeexData(codec.encode_length(samples));
    }
    codec.close();

    {
        std::lock_guard lock(inputMutex_);
        if (isCanceled_) {
            outcome_ = Outcome::Cancelled;
        }
    }
    if (outcome() == Outcome::Cancelled) {
        return;
    }
    if (written) {
        // The last page goes down before the rename, so the final name appears on a whole file. A
        // recording without a single chunk has nothing to flush, which counts as success.
        written = outputAPage_endOfSteam(true, true) && publishFile();
    }
    if (written) {
        setOutcome(Outcome::Complete);
    } else {
        failWriting();
    }
    // The outcome must be set before this post, because the Encapsulator reads it in its handler.
    // It also finds its operation by comparing the sender pointer.
    os::NotificationCenter::defaultCenter().post(
        os::Notification{"EncapsulatingOver", static_cast<EncapsulatingOperation*>(this), nullptr, this});
}

// Both counters advance first, so the granule position is the sample count at the packet's end.
// The first packet gets granule 160 and number 2; the fiftieth gets 8000, one second of sound, and
// number 51.
bool EncapsulatingOperation::inputOggPacketFromSpeexData(std::span<const std::uint8_t> packet) {
    mGranulepos_ += voicenote::kFrameSamples;
    ++mPacketCount_;
    auto audio = encapsulatingOperationPacket(packet, false, mGranulepos_,
                                              kFirstAudioPacketNumber + mPacketCount_ - 1);
    return ogg_stream_packetin(&oggStreamState_, &audio) == 0 && outputAPage_endOfSteam(false, false);
}

bool EncapsulatingOperation::outputAPage_endOfSteam(bool flush, bool endOfStream) {
    ogg_page page{};
    const bool cut = flush || endOfStream ? ogg_stream_flush(&oggStreamState_, &page) != 0
                                          : ogg_stream_pageout(&oggStreamState_, &page) != 0;
    if (endOfStream) {
        spdlog::debug("end of stream");
    }
    // No page cut means the packets stay buffered in the stream, not that writing failed.
    if (!cut) {
        return true;
    }
    if (!flush && !endOfStream) {
        spdlog::debug("page out");
    }
    // The header and body pointers lead into memory libogg owns and reuses, so the page is copied
    // out before the stream is touched again.
    bufferData_.assign(page.header, page.header + page.header_len);
    bufferData_.insert(bufferData_.end(), page.body, page.body + page.body_len);
    const bool written = writeDataToFile(bufferData_);
    bufferData_.clear();
    return written;
}

bool EncapsulatingOperation::writeDataToFile(std::span<const std::uint8_t> bytes) {
    std::ofstream file;
    {
        // Opened under the lock, so a cancel's rename comes before or after it, never between.
        std::lock_guard lock(inputMutex_);
        file.open(pagesFile_, std::ios::binary | std::ios::app);
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Tested after the close, since buffered bytes may reach the disk only then. A failed open
    // also shows here.
    return !file.fail();
}

bool EncapsulatingOperation::publishFile() {
    std::lock_guard lock(inputMutex_);
    return publishFileLocked();
}

// The caller must hold inputMutex_. The mutex is not recursive, so stopInput, which already has
// it, calls this and not publishFile.
bool EncapsulatingOperation::publishFileLocked() {
    // An earlier cancel has already done the rename.
    if (pagesFile_ == fileName_) {
        return true;
    }
    std::error_code error;
    std::filesystem::rename(writingFileName_, fileName_, error);
    pagesFile_ = fileName_;
    if (error) {
        spdlog::error("voice note: {} could not take its name: {}", fileName_.string(), error.message());
    }
    return !error;
}

// Takes inputMutex_ itself, so it must be called without it. Closing the input first makes later
// PCM bounce off inputPCMData.
void EncapsulatingOperation::failWriting() {
    {
        std::lock_guard lock(inputMutex_);
        moreDataInputing_ = false;
        outcome_ = Outcome::WriteFailed;
        pcmDatas_.clear();
        tempData_.clear();
    }
    std::error_code ignored;
    // The pages may be under either name, depending on whether a cancel has published them;
    // removing a missing file is no error.
    std::filesystem::remove(writingFileName_, ignored);
    std::filesystem::remove(fileName_, ignored);
    spdlog::error("voice note: a page of {} could not be written; the file is deleted", fileName_.string());
}

void EncapsulatingOperation::setOutcome(Outcome outcome) {
    std::lock_guard lock(inputMutex_);
    outcome_ = outcome;
}

}  // namespace lumesca
