#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <speex/speex_header.h>

#include "media/voicenote/EncapsulatingOperation.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

class EncapsulatingDelegate;

// Writes voice-note files (Speex in Ogg) while a recording runs: PCM goes in from the capture thread, pages
// reach the disk as they are cut on the writer's own queue, and the delegate hears `encapsulatingOver` on
// that queue once the last page is down. Each file is written by an EncapsulatingOperation of its own, so a
// file still draining after a reset or a new prepare completes undisturbed, with its own path.
//
// Threads: construction, reset, prepare and stop come from one owning thread; input from the capture
// thread; the delegate is called on the writer's queue. Destroying the writer ends the current file's input
// and waits until its queue has drained, without calling the delegate.
class Encapsulator {
  public:
    using PcmChunk = EncapsulatingOperation::PcmChunk;

    // Deletes any file already at the path.
    explicit Encapsulator(std::filesystem::path fileName);
    Encapsulator(const Encapsulator&) = delete;
    Encapsulator& operator=(const Encapsulator&) = delete;
    ~Encapsulator();

    // Prepares for a new file: writer operations not started yet never run, the path changes, and any file
    // already there is deleted. The file still being written gets no more input and completes on its own.
    void resetWithFileName(std::filesystem::path fileName);

    // Starts a file at the current path: its header and comment pages are on the disk when this returns true.
    // False when they could not be written (the path's folder is missing, the disk is full): the file is
    // deleted and input is refused.
    bool prepareForEncapsulating();
    void inputPCMDataFromBuffer_size(const void* bytes, std::size_t size);
    // Ends the current file's input; with `cancel` the file gets no last page and no report.
    void stopEncapsulating(bool cancel);

    // Chunks of the current file waiting to be encoded, oldest first.
    std::deque<PcmChunk> getPCMDatas() const;
    const std::filesystem::path& fileName() const { return mFileName_; }
    bool moreDataInputing() const;
    // The header libspeex fills for 8000 Hz mono narrow band, with the version text our notes declare
    // (voicenote::kHeaderVersion); the writer takes only that text.
    SpeexHeader speexHeader() const { return speexHeader_; }

    void setDelegete(std::weak_ptr<EncapsulatingDelegate> delegete);

  private:
    void setMode_sampleRate_channels_frames_vbr(std::int32_t mode, std::int32_t sampleRate, std::int32_t channels,
                                                std::int32_t frames, bool vbr);
    void encapsulatingOver(const os::Notification& notification);
    std::shared_ptr<EncapsulatingOperation> currentOperation() const;

    std::filesystem::path mFileName_;
    std::int32_t mode_ = 0;
    std::int32_t sampleRate_ = 0;
    std::int32_t channels_ = 0;
    std::int32_t nframes_ = 0;
    bool vbr_ = false;
    SpeexHeader speexHeader_{};

    mutable std::mutex operationsMutex_;  // guards everything up to operationQueue_
    std::shared_ptr<EncapsulatingOperation> encapsulationOperation_;
    // Operations queued and not yet over, with their queue task (cancelled by a reset when not started).
    std::vector<std::pair<std::shared_ptr<EncapsulatingOperation>, os::TaskId>> pendingOperations_;
    std::weak_ptr<EncapsulatingDelegate> delegete_;

    os::ObserverToken overObserver_;
    // Last, so it is joined before anything its operations report to goes away.
    os::DispatchQueue operationQueue_{"EncapsulatingOperationQueue"};
};

}  // namespace lumesca
