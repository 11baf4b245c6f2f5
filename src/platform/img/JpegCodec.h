#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/img/Bitmap.h"

namespace img {

// JPEG through TurboJPEG. Quality runs from 0 (smallest) to 1 (best) as on the phone; values outside are
// clamped, and a quality that is not a number counts as 0. JPEG has no alpha: pixels that are not opaque
// are written as they look over black, which is what the phone's encoder makes of them.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Bitmap& bitmap, double quality);

// The number of bytes encodeJpeg() would give, or 0 when the bitmap cannot be encoded.
std::size_t jpegSize(const Bitmap& bitmap, double quality);

// Encodes one bitmap at as many qualities as asked, with the bytes encodeJpeg() gives for each. The
// encoder, its output buffer (sized once for the largest encoding) and the look at the pixels' opacity are
// set up once for all of them. The bitmap must outlive the encoder.
class JpegEncoder {
  public:
    explicit JpegEncoder(const Bitmap& bitmap) : bitmap_(bitmap) {}

    // The encoding, valid until the next call or the encoder's end; empty when the bitmap cannot be encoded.
    std::span<const std::uint8_t> encode(double quality);

  private:
    struct CompressorCloser {
        void operator()(void* handle) const;
    };
    struct BufferFreer {
        void operator()(unsigned char* buffer) const;
    };

    const Bitmap& bitmap_;
    std::unique_ptr<void, CompressorCloser> compressor_;
    std::unique_ptr<unsigned char, BufferFreer> output_;
    unsigned long capacity_ = 0;
    std::vector<std::uint8_t> composed_;  // the pixels over black, for a bitmap that is not opaque
    bool checkedOpacity_ = false;
};

// The pixels of a JPEG (its EXIF orientation is not applied; see jpegExifOrientation()). Nothing for data
// that is malformed, truncated, not 8-bit RGB-convertible, or declares more than kMaxPixels pixels; the
// declared size is checked before any pixel memory is taken.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes);

// Width and height in pixels from a JPEG's header alone, without decoding it; nothing when the header is
// refused.
struct JpegDimensions {
    int width = 0;
    int height = 0;
};
std::optional<JpegDimensions> jpegDimensions(std::span<const std::uint8_t> bytes);

}  // namespace img
