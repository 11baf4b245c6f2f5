/*
 * Builds images from catalog names or from bitmaps and works out their size in points. named()
 * copies what ImageCatalog finds into a new Image; the methods that change insets or orientation
 * copy the whole object and alter the copy, so an image already handed out stays as it was and the
 * pixels are shared. Pixels come from either bitmap_ or deferred_, and deferred_ is asked first.
 */
#include "platform/ui/Image.h"

#include <array>

#include "platform/img/Bitmap.h"
#include "platform/ui/DeferredBitmap.h"
#include "platform/ui/ImageCatalog.h"

namespace ui {

ImagePtr Image::named(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    auto image = std::shared_ptr<Image>(new Image());
    image->name_ = canonicalName(name);
    // On a miss the image keeps only its name, so hasBitmap() is false and size() is zero.
    if (auto entry = ImageCatalog::shared().find(image->name_)) {
        image->bitmap_ = std::move(entry->bitmap);
        image->deferred_ = std::move(entry->deferred);
        image->scale_ = entry->scale;
        image->capInsets_ = entry->capInsets;
    }
    return image;
}

ImagePtr Image::withBitmap(std::shared_ptr<const img::Bitmap> bitmap, double scale,
                           img::Orientation orientation) {
    auto image = std::shared_ptr<Image>(new Image());
    image->bitmap_ = std::move(bitmap);
    // size() divides by the scale, so zero or less becomes 1.
    image->scale_ = scale > 0 ? scale : 1.0;
    image->orientation_ = orientation;
    return image;
}

const std::shared_ptr<const img::Bitmap>& Image::bitmap() const {
    return deferred_ ? deferred_->bitmap() : bitmap_;
}

Size Image::size() const {
    if (!hasBitmap()) {
        return {};
    }
    // The deferred picture knows its dimensions beforehand, so measuring does not draw it.
    const double width = (deferred_ ? deferred_->width() : bitmap_->width()) / scale_;
    const double height = (deferred_ ? deferred_->height() : bitmap_->height()) / scale_;
    return img::swapsAxes(orientation_) ? Size{height, width} : Size{width, height};
}

ImagePtr Image::resizable(EdgeInsets capInsets) const {
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->capInsets_ = capInsets;
    return copy;
}

ImagePtr Image::stretchable(double leftCap, double topCap) const {
    const Size whole = size();
    // Leaves one point between the caps to stretch: a width of 30 with a left cap of 14 gives a
    // right cap of 15. A left cap of 0 means no cap on either side, and a negative result becomes
    // 0 below.
    const double right = leftCap > 0 ? whole.width - leftCap - 1 : 0;
    const double bottom = topCap > 0 ? whole.height - topCap - 1 : 0;
    return resizable({topCap, leftCap, bottom > 0 ? bottom : 0, right > 0 ? right : 0});
}

ImagePtr Image::withOrientation(img::Orientation orientation) const {
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->orientation_ = orientation;
    return copy;
}

std::string Image::canonicalName(std::string_view name, double* scale) {
    std::string base(name);
    static constexpr std::array<std::string_view, 4> kExtensions = {".png", ".jpg", ".jpeg", ".gif"};
    for (const auto extension : kExtensions) {
        // The name must be longer than the extension, so ".png" alone is kept and does not become
        // empty.
        if (base.size() > extension.size() && base.ends_with(extension)) {
            base.resize(base.size() - extension.size());
            break;
        }
    }
    double found = 1.0;
    if (base.ends_with("@2x")) {
        found = 2.0;
    } else if (base.ends_with("@3x")) {
        found = 3.0;
    }
    if (found > 1.0) {
        base.resize(base.size() - 3);
    }
    if (scale != nullptr) {
        *scale = found;
    }
    return base;
}

}  // namespace ui
