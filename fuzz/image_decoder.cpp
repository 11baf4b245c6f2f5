// Any bytes as a picture: photos come from the file host, chat pictures from strangers, and both are decoded
// for display with their EXIF orientation. Each decoder also meets the bytes on its own, so PNG data reaches
// the JPEG decoder and the other way round, as a file with a wrong name would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/img/DecodedImage.h"
#include "platform/img/ExifOrientation.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

namespace {

// A decoded bitmap is whole: its pixels fill exactly its size.
void imageFuzzCheck(const img::Bitmap& bitmap) {
    if (bitmap.pixels().size() != bitmap.rowBytes() * static_cast<std::size_t>(bitmap.height())) {
        __builtin_trap();
    }
}

}  // namespace

LUMESCA_FUZZ_ENTRY(image_decoder)(const std::uint8_t* data, std::size_t size) {
    quietFuzzLogs();
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto decoded = img::decode(bytes)) {
        imageFuzzCheck(decoded->bitmap);
    }
    if (const auto jpeg = img::decodeJpeg(bytes)) {
        imageFuzzCheck(*jpeg);
    }
    if (const auto png = img::decodePng(bytes)) {
        imageFuzzCheck(*png);
    }
    img::jpegExifOrientation(bytes);
    return 0;
}
