#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace net {

enum class TransferDirection { Upload, Download };

// How far one direction of an exchange has come.
struct TransferProgress {
    std::int64_t bytes = 0;          // moved since the previous report
    std::int64_t totalBytes = 0;     // moved so far
    std::int64_t expectedBytes = 0;  // the whole body
    bool operator==(const TransferProgress&) const = default;
};

using ProgressHandler = std::function<void(const TransferProgress& progress)>;

// The raw counts libcurl keeps of both directions while bytes move; a total of 0 is not known yet.
struct TransferCounts {
    std::int64_t downloaded = 0;
    std::int64_t downloadExpected = 0;
    std::int64_t uploaded = 0;
    std::int64_t uploadExpected = 0;
};

// Thins the frequent counts of one direction to reports at least kStepFraction of the body apart, plus the
// report of the last byte, so a large transfer does not flood the main loop. Nothing is reported while the
// expected size is unknown or nothing new has moved.
class TransferProgressThrottle {
  public:
    static constexpr double kStepFraction = 0.02;

    explicit TransferProgressThrottle(TransferDirection direction) : direction_(direction) {}

    TransferDirection direction() const { return direction_; }
    std::optional<TransferProgress> advance(const TransferCounts& counts);

  private:
    TransferDirection direction_;
    std::int64_t reported_ = 0;
};

}  // namespace net
