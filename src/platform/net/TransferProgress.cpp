/*
 * Turns the running counts of one direction into spaced reports, keeping the total at the last
 * report as the mark the next one is measured from.
 */
#include "platform/net/TransferProgress.h"

#include <cmath>

namespace net {

std::optional<TransferProgress> TransferProgressThrottle::advance(const TransferCounts& counts) {
    const bool upload = direction_ == TransferDirection::Upload;
    const std::int64_t moved = upload ? counts.uploaded : counts.downloaded;
    const std::int64_t expected = upload ? counts.uploadExpected : counts.downloadExpected;
    if (expected <= 0 || moved <= reported_) {
        return std::nullopt;
    }
    // Rounded up: 1010 expected bytes give 20.2, so 21 must move; the last byte waives this.
    const auto step = static_cast<std::int64_t>(std::ceil(kStepFraction * static_cast<double>(expected)));
    if (moved < expected && moved - reported_ < step) {
        return std::nullopt;
    }
    TransferProgress progress{moved - reported_, moved, expected};
    reported_ = moved;
    return progress;
}

}  // namespace net
