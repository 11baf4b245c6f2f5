#include "platform/img/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <spdlog/spdlog.h>

namespace img {
namespace {

struct TurboHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboHandleCloser>;

struct TurboBufferFreer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TurboBuffer = std::unique_ptr<unsigned char, TurboBufferFreer>;

int turboQuality(double quality) {
    if (!(quality > 0.0)) {
        return 1;
    }
    if (quality >= 1.0) {
        return 100;
    }
    return std::max(1, static_cast<int>(std::lround(quality * 100.0)));
}

// What the pixels look like over black: colour scaled by alpha, the alpha itself dropped by the encoder.
std::vector<std::uint8_t> composedOverBlack(std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> composed(rgba.begin(), rgba.end());
    for (std::size_t i = 0; i < composed.size(); i += Bitmap::kBytesPerPixel) {
        const unsigned alpha = composed[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            composed[i + channel] = static_cast<std::uint8_t>((composed[i + channel] * alpha + 127) / 255);
        }
    }
    return composed;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality) {
    if (bitmap.empty()) {
        return std::nullopt;
    }
    const TurboHandle compressor{tjInitCompress()};
    if (!compressor) {
        spdlog::warn("img: cannot start a JPEG encoder: {}", tjGetErrorStr2(nullptr));
        return std::nullopt;
    }
    std::vector<std::uint8_t> composed;
    std::span<const std::uint8_t> source = bitmap.pixels();
    if (!bitmap.isOpaque()) {
        composed = composedOverBlack(source);
        source = composed;
    }
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const int status =
        tjCompress2(compressor.get(), source.data(), bitmap.width(), static_cast<int>(bitmap.rowBytes()),
                    bitmap.height(), TJPF_RGBX, &output, &outputSize, TJSAMP_420, turboQuality(quality), 0);
    const TurboBuffer owned{output};
    if (status != 0) {
        spdlog::warn("img: JPEG encoding of {}x{} failed: {}", bitmap.width(), bitmap.height(),
                     tjGetErrorStr2(compressor.get()));
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(owned.get(), owned.get() + outputSize);
}

std::size_t jpegSize(const Bitmap& bitmap, double quality) {
    const auto encoded = encodeJpeg(bitmap, quality);
    return encoded ? encoded->size() : 0;
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const TurboHandle decompressor{tjInitDecompress()};
    if (!decompressor) {
        spdlog::warn("img: cannot start a JPEG decoder: {}", tjGetErrorStr2(nullptr));
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0) {
        spdlog::warn("img: JPEG header refused: {}", tjGetErrorStr2(decompressor.get()));
        return std::nullopt;
    }
    if (!Bitmap::isValidSize(width, height)) {
        spdlog::warn("img: JPEG of {}x{} refused: more than {} pixels", width, height, kMaxPixels);
        return std::nullopt;
    }
    Bitmap bitmap(width, height);
    // A warning (most often data cut short) fails the decode rather than giving a half-grey picture.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(decompressor.get(), bytes.data(), bytes.size(), bitmap.pixels().data(), width,
                      static_cast<int>(bitmap.rowBytes()), height, TJPF_RGBA, flags) != 0) {
        spdlog::warn("img: JPEG of {}x{} refused: {}", width, height, tjGetErrorStr2(decompressor.get()));
        return std::nullopt;
    }
    return bitmap;
}

std::optional<JpegDimensions> jpegDimensions(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const TurboHandle decompressor{tjInitDecompress()};
    if (!decompressor) {
        return std::nullopt;
    }
    JpegDimensions dimensions;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), bytes.size(), &dimensions.width, &dimensions.height,
                            &subsampling, &colorspace) != 0) {
        return std::nullopt;
    }
    return dimensions;
}

}  // namespace img
