/*
 * Resamples a bitmap one axis at a time on premultiplied float pixels. scaled() builds a list of
 * Taps per axis, then for each result row fetches the source rows it draws from, already resampled
 * across by ResampledRows, sums them by their vertical weights and turns the sum back into
 * straight 8-bit alpha. Rows are fetched on demand from top to bottom, so no whole intermediate
 * picture is held. Rounding to bytes waits until the end, so it happens once and not per pass.
 */
#include "platform/img/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace img {
namespace {

using Premultiplied = std::array<float, 4>;  // red, green, blue scaled by alpha; then alpha, all 0..255

// The source pixels one result pixel draws from along one axis, with their weights (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Area averaging: result pixel i covers the source span [i * ratio, (i + 1) * ratio).
std::vector<Taps> areaTaps(int sourceLength, int targetLength) {
    // Shrinking 5 pixels to 2 gives a ratio of 2.5: result 0 covers [0, 2.5) and takes pixels 0 to
    // 2 with weights 0.4, 0.4 and 0.2; result 1 starts at pixel 2 again with 0.2, 0.4 and 0.4.
    const double ratio = static_cast<double>(sourceLength) / targetLength;
    std::vector<Taps> taps(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        const double begin = i * ratio;
        const double end = std::min((i + 1) * ratio, static_cast<double>(sourceLength));
        const int first = static_cast<int>(std::floor(begin));
        const int last = std::min(static_cast<int>(std::ceil(end)), sourceLength) - 1;
        Taps& tap = taps[static_cast<std::size_t>(i)];
        tap.first = first;
        for (int j = first; j <= last; ++j) {
            const double covered = std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j));
            // Dividing by the span really covered, not by the ratio, keeps the sum at 1 where
            // `end` was cut to the source length.
            tap.weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return taps;
}

// Bilinear: result pixel i samples the source at its own centre, mapped back, between two neighbours.
std::vector<Taps> bilinearTaps(int sourceLength, int targetLength) {
    const double ratio = static_cast<double>(sourceLength) / targetLength;
    std::vector<Taps> taps(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        // Growing 2 pixels to 4 puts the centres at -0.25, 0.25, 0.75 and 1.25; the clamp moves
        // the outer two to 0 and 1, so the edge pixels are repeated.
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(std::floor(centre));
        const double fraction = centre - first;
        Taps& tap = taps[static_cast<std::size_t>(i)];
        tap.first = first;
        tap.weights.push_back(static_cast<float>(1.0 - fraction));
        // The last pixel has no right neighbour, and a tap for it would read past the row.
        if (first + 1 < sourceLength && fraction > 0.0) {
            tap.weights.push_back(static_cast<float>(fraction));
        }
    }
    return taps;
}

// An axis that keeps its length takes the bilinear path, where each centre falls on a whole pixel
// and gets a single weight of 1.
std::vector<Taps> tapsFor(int sourceLength, int targetLength) {
    return targetLength < sourceLength ? areaTaps(sourceLength, targetLength)
                                       : bilinearTaps(sourceLength, targetLength);
}

// Resamples one row of premultiplied pixels into `out`.
void resampleRow(const Premultiplied* in, const std::vector<Taps>& taps, Premultiplied* out) {
    for (const Taps& tap : taps) {
        Premultiplied sum{};
        const Premultiplied* source = in + tap.first;
        for (const float weight : tap.weights) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                sum[channel] += weight * (*source)[channel];
            }
            ++source;
        }
        *out++ = sum;
    }
}

void premultiplyRow(std::span<const std::uint8_t> bytes, std::vector<Premultiplied>& out) {
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::uint8_t* p = bytes.data() + x * Bitmap::kBytesPerPixel;
        const float alpha = p[3];
        const float scale = alpha / 255.0f;
        out[x] = {p[0] * scale, p[1] * scale, p[2] * scale, alpha};
    }
}

// The clamp catches float error from the summing and the division by alpha; a 256 cast to a byte
// would wrap to 0.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void straightenRow(const std::vector<Premultiplied>& pixels, std::span<std::uint8_t> out) {
    std::uint8_t* p = out.data();
    for (const Premultiplied& pixel : pixels) {
        const float alpha = pixel[3];
        // Zero alpha leaves no colour to recover, so the pixel becomes transparent black instead
        // of dividing by zero.
        const float unscale = alpha > 0.0f ? 255.0f / alpha : 0.0f;
        p[0] = toByte(pixel[0] * unscale);
        p[1] = toByte(pixel[1] * unscale);
        p[2] = toByte(pixel[2] * unscale);
        p[3] = toByte(alpha);
        p += Bitmap::kBytesPerPixel;
    }
}

// Source rows already resampled across, premultiplied. Consecutive result rows share source rows (the
// pair of a bilinear step, the border row of an averaged span), so the two most recent are kept.
class ResampledRows {
  public:
    ResampledRows(const Bitmap& source, int targetWidth)
        : source_(source),
          horizontal_(tapsFor(source.width(), targetWidth)),
          sourceRow_(static_cast<std::size_t>(source.width())) {
        for (Slot& slot : slots_) {
            slot.pixels.resize(static_cast<std::size_t>(targetWidth));
        }
    }

    // The returned reference holds until the next call, which may refill that slot. Slots are
    // replaced in the order they were filled: after rows 3 and 4, asking for 4 and 5 reuses 4 and
    // overwrites 3.
    const std::vector<Premultiplied>& row(int y) {
        for (Slot& slot : slots_) {
            if (slot.y == y) {
                return slot.pixels;
            }
        }
        Slot& slot = slots_[next_];
        next_ = 1 - next_;
        premultiplyRow(source_.row(y), sourceRow_);
        resampleRow(sourceRow_.data(), horizontal_, slot.pixels.data());
        slot.y = y;
        return slot.pixels;
    }

  private:
    struct Slot {
        // No source row has this number, so an unfilled slot matches no request.
        int y = -1;
        std::vector<Premultiplied> pixels;
    };
    const Bitmap& source_;
    const std::vector<Taps> horizontal_;
    std::vector<Premultiplied> sourceRow_;
    std::array<Slot, 2> slots_;
    std::size_t next_ = 0;
};

}  // namespace

Bitmap scaled(const Bitmap& source, int width, int height) {
    if (!Bitmap::isValidSize(width, height)) {
        return {};
    }
    if (source.empty()) {
        return Bitmap(width, height);
    }
    // A plain copy also keeps the colour of fully transparent pixels, which premultiplying would
    // turn to black.
    if (source.width() == width && source.height() == height) {
        return source;
    }
    ResampledRows rows(source, width);
    const auto vertical = tapsFor(source.height(), height);
    std::vector<Premultiplied> sum(static_cast<std::size_t>(width));
    Bitmap result(width, height);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), Premultiplied{});
        const Taps& tap = vertical[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const std::vector<Premultiplied>& across = rows.row(tap.first + static_cast<int>(k));
            const float weight = tap.weights[k];
            for (std::size_t x = 0; x < sum.size(); ++x) {
                for (std::size_t channel = 0; channel < 4; ++channel) {
                    sum[x][channel] += weight * across[x][channel];
                }
            }
        }
        straightenRow(sum, result.row(y));
    }
    return result;
}

}  // namespace img
