/*
 * Chooses a decoder by the leading bytes of the data and pairs the resulting bitmap with its
 * orientation. A JPEG's bytes are read twice, once for the pixels and once for the EXIF
 * orientation, and the pixels are not turned here. Data matching neither signature reaches no
 * decoder.
 */
#include "platform/img/DecodedImage.h"

#include <algorithm>
#include <array>

#include "platform/img/ExifOrientation.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"

namespace img {
namespace {

constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    // The length test must come first, because the comparison reads N bytes from the data.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, kJpegSignature)) {
        auto bitmap = decodeJpeg(bytes);
        if (!bitmap) {
            return std::nullopt;
        }
        // An unreadable EXIF block gives Up and does not fail the decode.
        return DecodedImage{std::move(*bitmap), jpegExifOrientation(bytes)};
    }
    if (startsWith(bytes, kPngSignature)) {
        auto bitmap = decodePng(bytes);
        if (!bitmap) {
            return std::nullopt;
        }
        return DecodedImage{std::move(*bitmap), Orientation::Up};
    }
    return std::nullopt;
}

}  // namespace img
