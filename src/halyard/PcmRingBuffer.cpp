/*
 * Builds a byte ring with a power-of-two capacity and copies bytes in and out of it. read() and
 * write() first limit the count to what is filled or free, then share one helper that splits the
 * copy at the end of the storage. Both indexes can be equal when the ring is empty or full, so
 * filled_ alone tells these apart.
 */
#include "halyard/PcmRingBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace halyard {
namespace {

// Copies `count` bytes through the ring at `index`, in at most two runs, leaving `index` after the last byte.
template <typename CopyRun>
void ringBufferCopyAround(std::int32_t capacity, std::int32_t& index, std::int32_t count, CopyRun copyRun) {
    std::int32_t done = 0;
    if (index == capacity) {
        index = 0;
    }
    // With capacity 1024, index 1000 and count 100, the first run copies 24 bytes at 1000, the
    // second 76 bytes at 0 from offset 24, and index ends at 76. One wrap is enough because
    // callers never pass more than the capacity.
    if (index + count > capacity) {
        done = capacity - index;
        copyRun(index, 0, done);
        index = 0;
    }
    if (count > done) {
        copyRun(index, done, count - done);
    }
    index += count - done;
}

}  // namespace

int PcmRingBuffer::create(std::unique_ptr<PcmRingBuffer>* ring, std::int32_t requested) {
    if (ring == nullptr || requested < kSmallestRequest) {
        return kRefused;
    }
    std::int64_t capacity = 1;
    // A request of 5000 gives 8192; 1024 stays 1024.
    while (capacity < requested) {
        capacity *= 2;
    }
    try {
        ring->reset(new PcmRingBuffer(std::vector<std::uint8_t>(static_cast<std::size_t>(capacity))));
    } catch (const std::bad_alloc&) {
        // Also releases a ring the caller's pointer already held, so a failed call leaves it null.
        ring->reset();
        return kOutOfMemory;
    }
    return kCreated;
}

std::int32_t PcmRingBuffer::read(std::span<std::uint8_t> destination) {
    // The minimum is taken as size_t, so a very large span is cut down before the narrowing to 32
    // bits.
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(destination.size(), static_cast<std::size_t>(filled_)));
    ringBufferCopyAround(capacity(), readIndex_, count, [&](std::int32_t at, std::int32_t offset, std::int32_t run) {
        std::memcpy(destination.data() + offset, data_.data() + at, static_cast<std::size_t>(run));
    });
    filled_ -= count;
    return count;
}

std::int32_t PcmRingBuffer::write(std::span<const std::uint8_t> source) {
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(source.size(), static_cast<std::size_t>(writable())));
    ringBufferCopyAround(capacity(), writeIndex_, count, [&](std::int32_t at, std::int32_t offset, std::int32_t run) {
        std::memcpy(data_.data() + at, source.data() + offset, static_cast<std::size_t>(run));
    });
    filled_ += count;
    return count;
}

}  // namespace halyard
