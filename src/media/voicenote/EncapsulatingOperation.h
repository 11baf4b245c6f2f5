#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include <ogg/ogg.h>

#include "media/voicenote/VoiceNoteFormat.h"

namespace lumesca {

// Writes one voice-note file: the header and comment pages first, then, on the writer's queue, the captured
// PCM encoded frame by frame into Ogg pages that reach the disk as they are cut. Pages go to a hidden name
// beside the file (writingFileName) and the file takes its own name only once its last page is down, so a
// process killed mid-recording never leaves half a note where a finished one is looked for. Everything of
// one file lives here (its path, its PCM, its stream state), so a writer still draining one recording never
// touches the next one's file or sound.
//
// Threads: the owner writes the header pages and then queues `main`; PCM arrives from the capture thread;
// stop and cancel come from anywhere. The PCM and the flags are guarded by `inputMutex_`; the Ogg state is
// touched by the header writer before `main` is queued and by `main` alone afterwards.
class EncapsulatingOperation {
  public:
    using PcmChunk = std::array<std::uint8_t, voicenote::kFrameBytes>;
    enum class Outcome { Running, Complete, Cancelled, WriteFailed };

    // Draws the stream serial number (a random 32-bit value modulo 8888).
    explicit EncapsulatingOperation(std::filesystem::path fileName);
    EncapsulatingOperation(const EncapsulatingOperation&) = delete;
    EncapsulatingOperation& operator=(const EncapsulatingOperation&) = delete;
    ~EncapsulatingOperation();

    const std::filesystem::path& fileName() const { return fileName_; }
    // Where the pages of `fileName` go until the file is over: ".<name>.part" in the same folder.
    static std::filesystem::path writingFileName(const std::filesystem::path& fileName);
    int serialNumber() const { return serialNumber_; }

    // Pages 0 and 1. Returns whether both are on the disk; on failure the file is deleted and input refused.
    bool writeHeaderWithComment(std::span<const std::uint8_t> headerPacket, std::string_view vendorLabel);

    // Cuts PCM into 320-byte chunks; ignored once input has stopped.
    void inputPCMData(std::span<const std::uint8_t> bytes);
    // Ends input; a cancel, once made, stays, and leaves the file (under its own name) without its last page.
    void stopInput(bool cancel);
    bool isAcceptingInput() const;
    std::deque<PcmChunk> pcmDatas() const;

    // The writer loop: encodes chunks as they come until input ends, then flushes the last page. Posts
    // "EncapsulatingOver" (this operation as object and sender) unless cancelled; a page that cannot be
    // written deletes the file and ends the loop, and the post then reports Outcome::WriteFailed.
    void main();
    Outcome outcome() const;

  private:
    // Returns false when a page could not be written.
    bool inputOggPacketFromSpeexData(std::span<const std::uint8_t> packet);
    bool outputAPage_endOfSteam(bool flush, bool endOfStream);
    bool writeDataToFile(std::span<const std::uint8_t> bytes);
    // Gives the pages written so far the file's own name, where later pages then go too. Locks inputMutex_.
    bool publishFile();
    bool publishFileLocked();
    void failWriting();
    void setOutcome(Outcome outcome);

    const std::filesystem::path fileName_;
    const std::filesystem::path writingFileName_;
    const int serialNumber_;

    // guards tempData_, pcmDatas_, moreDataInputing_, isCanceled_, outcome_, pagesFile_
    mutable std::mutex inputMutex_;
    std::condition_variable inputChanged_;
    std::vector<std::uint8_t> tempData_;
    std::deque<PcmChunk> pcmDatas_;
    bool moreDataInputing_ = true;
    bool isCanceled_ = false;
    Outcome outcome_ = Outcome::Running;
    std::filesystem::path pagesFile_;  // where the next page goes: the writing name, then the file's own

    ogg_stream_state oggStreamState_{};
    std::vector<std::uint8_t> bufferData_;
    std::int64_t mPacketCount_ = 0;
    std::int64_t mGranulepos_ = 0;
};

}  // namespace lumesca
