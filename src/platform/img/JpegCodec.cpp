#include "platform/img/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include <spdlog/spdlog.h>
#include <sys/mman.h>
#include <unistd.h>

namespace img {
namespace {

struct TurboHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboHandleCloser>;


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

// A photo's encoding fills megabytes of fresh memory: in 2 MB pages that is a handful of page faults
// instead of thousands. Only a hint; the buffer works the same without it.
void preferLargePages(unsigned char* buffer, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t start = (address + page - 1) & ~(page - 1);
    const std::uintptr_t end = (address + size) & ~(page - 1);
    if (end > start) {
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

}  // namespace

void JpegEncoder::CompressorCloser::operator()(void* handle) const {
    tjDestroy(handle);
}

void JpegEncoder::BufferFreer::operator()(unsigned char* buffer) const {
    tjFree(buffer);
}

std::span<const std::uint8_t> JpegEncoder::encode(double quality) {
    if (bitmap_.empty()) {
        return {};
    }
    if (!compressor_) {
        compressor_.reset(tjInitCompress());
        if (!compressor_) {
            spdlog::warn("img: cannot start a JPEG encoder: {}", tjGetErrorStr2(nullptr));
            return {};
        }
    }
    if (!checkedOpacity_) {
        checkedOpacity_ = true;
        if (!bitmap_.isOpaque()) {
            composed_ = composedOverBlack(bitmap_.pixels());
        }
    }
    if (!output_) {
        // The largest encoding the pixels can give: no encoding grows the buffer or copies it on the way.
        const unsigned long largest = tjBufSize(bitmap_.width(), bitmap_.height(), TJSAMP_420);
        if (largest == static_cast<unsigned long>(-1) || largest > static_cast<unsigned long>(INT_MAX)) {
            spdlog::warn("img: no JPEG buffer for {}x{}", bitmap_.width(), bitmap_.height());
            return {};
        }
        output_.reset(tjAlloc(static_cast<int>(largest)));
        if (!output_) {
            spdlog::warn("img: no memory for the JPEG of {}x{}", bitmap_.width(), bitmap_.height());
            return {};
        }
        capacity_ = largest;
        preferLargePages(output_.get(), largest);
    }
    const std::uint8_t* source = composed_.empty() ? bitmap_.pixels().data() : composed_.data();
    unsigned char* output = output_.get();
    unsigned long size = capacity_;
    if (tjCompress2(compressor_.get(), source, bitmap_.width(), static_cast<int>(bitmap_.rowBytes()),
                    bitmap_.height(), TJPF_RGBX, &output, &size, TJSAMP_420, turboQuality(quality),
                    TJFLAG_NOREALLOC) != 0) {
        spdlog::warn("img: JPEG encoding of {}x{} failed: {}", bitmap_.width(), bitmap_.height(),
                     tjGetErrorStr2(compressor_.get()));
        return {};
    }
    return {output, size};
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality) {
    JpegEncoder encoder(bitmap);
    const std::span<const std::uint8_t> encoded = encoder.encode(quality);
    if (encoded.empty()) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

std::size_t jpegSize(const Bitmap& bitmap, double quality) {
    JpegEncoder encoder(bitmap);
    return encoder.encode(quality).size();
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
    // A list measures one thumbnail per picture row: each thread keeps one handle for reading headers
    // rather than setting up a decompressor for each. A header that fails to read may leave the handle
    // mid-way, so a fresh one takes its place then.
    thread_local TurboHandle decompressor;
    if (!decompressor) {
        decompressor.reset(tjInitDecompress());
        if (!decompressor) {
            return std::nullopt;
        }
    }
    JpegDimensions dimensions;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), bytes.size(), &dimensions.width, &dimensions.height,
                            &subsampling, &colorspace) != 0) {
        decompressor.reset();
        return std::nullopt;
    }
    return dimensions;
}

}  // namespace img
