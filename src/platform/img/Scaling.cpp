#include "platform/img/Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, sourceLength - 1.0);
        const int first = static_cast<int>(std::floor(centre));
        const double fraction = centre - first;
        Taps& tap = taps[static_cast<std::size_t>(i)];
        tap.first = first;
        tap.weights.push_back(static_cast<float>(1.0 - fraction));
        if (first + 1 < sourceLength && fraction > 0.0) {
            tap.weights.push_back(static_cast<float>(fraction));
        }
    }
    return taps;
}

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

// Adds `weight` times one row to another, a whole row at a time so that memory is read in order.
void accumulateRow(const Premultiplied* in, float weight, std::size_t length, Premultiplied* out) {
    for (std::size_t x = 0; x < length; ++x) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            out[x][channel] += weight * in[x][channel];
        }
    }
}

std::vector<Premultiplied> premultiplied(const Bitmap& bitmap) {
    const auto bytes = bitmap.pixels();
    std::vector<Premultiplied> result(bytes.size() / Bitmap::kBytesPerPixel);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::uint8_t* p = bytes.data() + i * Bitmap::kBytesPerPixel;
        const float alpha = p[3];
        const float scale = alpha / 255.0f;
        result[i] = {p[0] * scale, p[1] * scale, p[2] * scale, alpha};
    }
    return result;
}

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Bitmap straightened(const std::vector<Premultiplied>& pixels, int width, int height) {
    Bitmap result(width, height);
    std::uint8_t* out = result.pixels().data();
    for (const Premultiplied& pixel : pixels) {
        const float alpha = pixel[3];
        const float unscale = alpha > 0.0f ? 255.0f / alpha : 0.0f;
        out[0] = toByte(pixel[0] * unscale);
        out[1] = toByte(pixel[1] * unscale);
        out[2] = toByte(pixel[2] * unscale);
        out[3] = toByte(alpha);
        out += Bitmap::kBytesPerPixel;
    }
    return result;
}

}  // namespace

Bitmap scaled(const Bitmap& source, int width, int height) {
    if (!Bitmap::isValidSize(width, height)) {
        return {};
    }
    if (source.empty()) {
        return Bitmap(width, height);
    }
    if (source.width() == width && source.height() == height) {
        return source;
    }
    const auto sourceWidth = static_cast<std::size_t>(source.width());
    const auto sourceHeight = static_cast<std::size_t>(source.height());
    const auto targetWidth = static_cast<std::size_t>(width);
    const auto targetHeight = static_cast<std::size_t>(height);

    const std::vector<Premultiplied> input = premultiplied(source);
    std::vector<Premultiplied> rowsScaled(sourceHeight * targetWidth);
    const auto horizontal = tapsFor(source.width(), width);
    for (std::size_t y = 0; y < sourceHeight; ++y) {
        resampleRow(input.data() + y * sourceWidth, horizontal, rowsScaled.data() + y * targetWidth);
    }
    std::vector<Premultiplied> output(targetHeight * targetWidth);
    const auto vertical = tapsFor(source.height(), height);
    for (std::size_t y = 0; y < targetHeight; ++y) {
        const Taps& tap = vertical[y];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const std::size_t sourceRow = static_cast<std::size_t>(tap.first) + k;
            accumulateRow(rowsScaled.data() + sourceRow * targetWidth, tap.weights[k], targetWidth,
                          output.data() + y * targetWidth);
        }
    }
    return straightened(output, width, height);
}

}  // namespace img
