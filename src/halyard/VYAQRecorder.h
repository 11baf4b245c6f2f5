#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "halyard/AudioLevel.h"
#include "halyard/OggOpusWriter.h"
#include "halyard/PcmRingBuffer.h"

namespace av {
class CaptureQueue;
struct CaptureBuffer;
}  // namespace av

namespace halyard {

// Records the microphone as 16 kHz mono speech into an Ogg Opus voice file: three 0.1 s capture buffers
// (1601 frames, 3202 bytes) in flight, a ring between them and the 60 ms encoder frames, and a level from
// 0 to 9 posted as OstraNotifyRecordLevel for each buffer. The first buffer after a start is dropped, so
// 1.0 s of capture keeps 0.9 s. A stop hands over the partly filled buffer and writes what the ring still
// holds as the last, zero-padded frame with the end-of-stream mark.
//
// A recording whose file cannot be written (a failed start once the file exists, an encoder failure, a
// short write) leaves no file behind.
//
// Threads: start and stop on the owner's thread; buffers, encoding and the level on the capture thread. The
// ring, the writer and the meter belong to the capture thread while a recording runs; the stop stops the
// capture synchronously before it touches them.
class VYAQRecorder {
  public:
    static constexpr double kSampleRate = 16000.0;
    static constexpr std::size_t kBufferCount = 3;

    VYAQRecorder();
    VYAQRecorder(const VYAQRecorder&) = delete;
    VYAQRecorder& operator=(const VYAQRecorder&) = delete;
    ~VYAQRecorder();

    // Starts recording the file that stop() puts at `path` (replacing what is there, such as the empty file
    // that claims the name); isRunning() tells whether it runs. Does nothing while running.
    void start(const std::filesystem::path& path);
    // Ends the recording and its file; its length in whole seconds of frames captured (the dropped first
    // buffer included), 0 when not running.
    std::int32_t stop();

    bool isRunning() const { return running_.load(); }
    bool isStopping() const { return stopping_.load(); }
    // Bytes of one capture buffer: 3202.
    static std::size_t bufferBytes();

  private:
    bool startCapture();
    void handleBuffer(const av::CaptureBuffer& buffer);
    // Writes the ring's whole frames, or with `drain` everything it holds.
    void encodeFromRing(bool drain);
    void endFile();

    std::unique_ptr<av::CaptureQueue> queue_;
    std::int64_t recordedFrames_ = 0;
    std::atomic<bool> running_ = false;
    std::atomic<bool> stopping_ = false;
    AudioLevel meter_;

    std::filesystem::path path_;
    OggOpusWriter writer_;
    std::unique_ptr<PcmRingBuffer> ring_;
    std::array<std::uint8_t, OggOpusWriter::kFrameBytes> scratchFrame_{};
    bool firstBufferSeen_ = false;
    bool writeFailed_ = false;
};

}  // namespace halyard
