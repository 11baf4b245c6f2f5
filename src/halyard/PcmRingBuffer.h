#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace halyard {

// A byte ring between the capture's 0.1 s buffers and the encoder's 60 ms frames. Writing more than there
// is room for keeps what fits and drops the rest. One thread at a time.
class PcmRingBuffer {
  public:
    static constexpr std::int32_t kSmallestRequest = 1024;
    static constexpr int kCreated = 0;
    static constexpr int kRefused = -1;      // no out-pointer, or a request below kSmallestRequest
    static constexpr int kOutOfMemory = -2;  // nothing is left allocated

    // A ring whose capacity is the smallest power of two at least `requested`, into `ring`.
    static int create(std::unique_ptr<PcmRingBuffer>* ring, std::int32_t requested);

    PcmRingBuffer(const PcmRingBuffer&) = delete;
    PcmRingBuffer& operator=(const PcmRingBuffer&) = delete;

    // Copies min(destination size, readable) bytes out; the count.
    std::int32_t read(std::span<std::uint8_t> destination);
    // Copies min(source size, writable) bytes in; the count.
    std::int32_t write(std::span<const std::uint8_t> source);

    std::int32_t readable() const { return filled_; }
    std::int32_t writable() const { return capacity() - filled_; }
    std::int32_t capacity() const { return static_cast<std::int32_t>(data_.size()); }

  private:
    explicit PcmRingBuffer(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::vector<std::uint8_t> data_;
    std::int32_t writeIndex_ = 0;  // may equal the capacity; wraps to 0 at its next use
    std::int32_t readIndex_ = 0;   // likewise
    std::int32_t filled_ = 0;
};

}  // namespace halyard
