/*
 * Turns images into upright PNG or JPEG bytes, with a missing bitmap or a failed codec step coming
 * out as empty bytes. Both encoders return through loggedLength, so the size of an empty result is
 * logged too.
 */
#include "foundation/DataImage.h"

#include "foundation/ImageCSExtensions.h"
#include "foundation/Log.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"
#include "platform/img/Transforms.h"

namespace lumesca::DataImage {
namespace {

constexpr double kSharedJpegQuality = 0.2;

Bytes loggedLength(Bytes data) {
    LOG_DEBUG("=====data length is {}", data.size());
    return data;
}

}  // namespace

ui::ImagePtr fixOrientation(const ui::ImagePtr& image) {
    return ImageCSExtensions::fixOrientation(image);
}

Bytes dataWithPngImage(const ui::ImagePtr& image) {
    const auto upright = fixOrientation(image);
    if (!upright || !upright->hasBitmap()) {
        return loggedLength({});
    }
    return loggedLength(img::encodePng(*upright->bitmap()).value_or(Bytes()));
}

Bytes dataWithImage(const ui::ImagePtr& image) {
    if (!image || !image->hasBitmap()) {
        return loggedLength({});
    }
    const auto first = img::encodeJpeg(*image->bitmap(), kSharedJpegQuality);
    // A failed encode leaves nothing to decode, so the one check below covers both steps.
    const auto readBack = first ? img::decodeJpeg(*first) : std::nullopt;
    if (!readBack) {
        return loggedLength({});
    }
    // The pixels are those of the first JPEG pass, but the orientation is still the source
    // image's.
    const img::Bitmap upright = img::upright(*readBack, image->orientation());
    return loggedLength(img::encodeJpeg(upright, kSharedJpegQuality).value_or(Bytes()));
}

}  // namespace lumesca::DataImage
