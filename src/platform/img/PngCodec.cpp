#include "platform/img/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <memory>

#include <spdlog/spdlog.h>

namespace img {
namespace {

constexpr std::size_t kPngSignatureSize = 8;
constexpr std::size_t kChunkFraming = 12;  // length, type and CRC around a chunk's data
constexpr std::array<std::uint8_t, 4> kEndChunkType{'I', 'E', 'N', 'D'};

// Whether the chunks run unbroken from the signature to an end chunk. The decoder stops once the pixels
// are read, so without this a file that lost its last bytes would pass for whole.
bool chunksReachTheEnd(std::span<const std::uint8_t> png) {
    std::size_t at = kPngSignatureSize;
    while (png.size() >= at && png.size() - at >= kChunkFraming) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        if (length > png.size() - at - kChunkFraming) {
            return false;
        }
        if (std::equal(kEndChunkType.begin(), kEndChunkType.end(), png.begin() + at + 4)) {
            return true;
        }
        at += kChunkFraming + length;
    }
    return false;
}

// Owns what libpng's simplified interface allocates behind a png_image.
class PngImage {
  public:
    PngImage() { image_.version = PNG_IMAGE_VERSION; }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(&image_); }

    png_image& get() { return image_; }
    png_image* operator->() { return &image_; }

  private:
    png_image image_{};
};

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap) {
    if (bitmap.empty()) {
        return std::nullopt;
    }
    PngImage image;
    image->width = static_cast<png_uint_32>(bitmap.width());
    image->height = static_cast<png_uint_32>(bitmap.height());
    image->format = PNG_FORMAT_RGBA;
    // Room for the worst case, larger than the pixels themselves, of which a compressed screen uses a
    // small part: left unfilled, the pages it never writes are never touched.
    png_alloc_size_t outputSize = PNG_IMAGE_PNG_SIZE_MAX(image.get());
    const auto room = std::make_unique_for_overwrite<std::uint8_t[]>(outputSize);
    if (!png_image_write_to_memory(&image.get(), room.get(), &outputSize, 0, bitmap.pixels().data(), 0,
                                   nullptr)) {
        spdlog::warn("img: PNG encoding of {}x{} failed: {}", bitmap.width(), bitmap.height(),
                     image->message);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(room.get(), room.get() + outputSize);
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    PngImage image;
    if (!png_image_begin_read_from_memory(&image.get(), bytes.data(), bytes.size())) {
        spdlog::warn("img: PNG header refused: {}", image->message);
        return std::nullopt;
    }
    if (!chunksReachTheEnd(bytes)) {
        spdlog::warn("img: PNG refused: it ends before its end chunk");
        return std::nullopt;
    }
    const auto width = static_cast<std::int64_t>(image->width);
    const auto height = static_cast<std::int64_t>(image->height);
    if (!Bitmap::isValidSize(width, height)) {
        spdlog::warn("img: PNG of {}x{} refused: more than {} pixels", width, height, kMaxPixels);
        return std::nullopt;
    }
    image->format = PNG_FORMAT_RGBA;
    // Sixteen-bit files without colour-space information are taken as sRGB, like 8-bit ones, not as linear.
    image->flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    if (!png_image_finish_read(&image.get(), nullptr, bitmap.pixels().data(), 0, nullptr)) {
        spdlog::warn("img: PNG of {}x{} refused: {}", width, height, image->message);
        return std::nullopt;
    }
    return bitmap;
}

std::optional<PngDimensions> pngDimensions(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    PngImage image;
    if (!png_image_begin_read_from_memory(&image.get(), bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return PngDimensions{image->width, image->height};
}

}  // namespace img
