/*
 * Loads pictures by name, either straight from a resource file or through the named images of
 * ui::Image. A file goes from lookup to reading to decoding, and the first step that yields
 * nothing ends the load with null. The stretchable variants look the image up first, because the
 * caps can only be set on an image that exists.
 */
#include <cmath>
#include <memory>

#include "foundation/Bytes.h"
#include "foundation/ImageCSExtensions.h"
#include "platform/img/DecodedImage.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"

namespace lumesca::ImageCSExtensions {

ui::ImagePtr newImageFromResource(std::string_view fileName) {
    const auto path = os::Bundle::main().resourcePath(fileName, "");
    if (!path) {
        return nullptr;
    }
    const auto bytes = os::readFile(*path);
    if (!bytes) {
        return nullptr;
    }
    auto decoded = img::decode(bytesOf(*bytes));
    if (!decoded) {
        return nullptr;
    }
    // A file named "@2x" holds a picture for a screen of that scale.
    double scale = 1.0;
    ui::Image::canonicalName(fileName, &scale);
    // The pixels stay as stored; the orientation is passed along with them instead of being
    // applied here.
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(decoded->bitmap)), scale,
                                 decoded->orientation);
}

ui::ImagePtr streImageNamed(std::optional<std::string_view> name) {
    if (!name) {
        return nullptr;
    }
    const auto image = ui::Image::named(*name);
    if (!image) {
        return nullptr;
    }
    const ui::Size size = image->size();
    // Truncated to whole points: an image of 25x11 gets the caps 12 and 5.
    return image->stretchable(std::trunc(size.width / 2), std::trunc(size.height / 2));
}

ui::ImagePtr streImageNamed_capX_capY(std::optional<std::string_view> name, int capX, int capY) {
    if (!name) {
        return nullptr;
    }
    const auto image = ui::Image::named(*name);
    return image ? image->stretchable(capX, capY) : nullptr;
}

}  // namespace lumesca::ImageCSExtensions
