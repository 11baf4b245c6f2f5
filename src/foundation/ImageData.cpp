/*
 * Searches for a JPEG encoding that fits a byte budget, and scales pictures by a factor taken from
 * a length. The search tries full quality first, then lower qualities, then smaller pictures, and
 * stops as soon as something fits. Each attempt is offered to one SmallestEncoding, which decides
 * both whether to go on and what is returned, so a later but longer attempt cannot replace a
 * shorter one.
 */
#include "foundation/ImageData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/ImageSurface.h"
#include "foundation/Log.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/Scaling.h"

namespace lumesca::ImageData {
namespace {

constexpr double kFullQuality = 1.0;
constexpr double kLowestQuality = 0.1;
// Tries after the full-quality one: the quality the budget suggests, then halved towards the lowest.
constexpr int kQualitySteps = 3;
// Scale-downs after the lowest quality tried, each by the square root of what is still too much (JPEG size
// grows about with the pixel count), never less than a tenth and never more than 0.9 of the last size.
constexpr int kScaleSteps = 6;
constexpr double kSmallestScaleStep = 0.1;
constexpr double kLargestScaleStep = 0.9;

// Keeps the shortest encoding seen.
class SmallestEncoding {
  public:
    // Empty data stands for a failed encoding and is ignored; of two equally long encodings the
    // earlier stays.
    void offer(Bytes data) {
        if (!data.empty() && (!bytes_ || data.size() < bytes_->size())) {
            bytes_ = std::move(data);
        }
    }
    bool fits(std::size_t maxBytes) const { return bytes_ && bytes_->size() <= maxBytes; }
    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    // Moves the bytes out, so this has to be the last call on the object.
    Bytes take() { return bytes_ ? std::move(*bytes_) : Bytes(); }

  private:
    std::optional<Bytes> bytes_;
};

Bytes jpegOf(const img::Bitmap& bitmap, double quality) {
    return img::encodeJpeg(bitmap, quality).value_or(Bytes());
}

}  // namespace

Bytes dataRepresentation(const ui::ImagePtr& image, std::size_t maxBytes) {
    const img::Bitmap picture = image ? uprightBitmap(*image) : img::Bitmap();
    if (picture.empty()) {
        return {};
    }
    SmallestEncoding smallest;
    Bytes full = jpegOf(picture, kFullQuality);
    // Read before the data is moved into offer, since a moved-from container no longer has a
    // dependable size.
    const std::size_t fullSize = full.size();
    smallest.offer(std::move(full));
    if (smallest.fits(maxBytes) || fullSize == 0) {
        return smallest.take();
    }

    // The share of the full size that is allowed serves as the first guess. With 300,000 bytes
    // allowed and 1,000,000 at full quality, the qualities tried are 0.3, 0.15 and 0.1.
    double quality = std::clamp(static_cast<double>(maxBytes) / static_cast<double>(fullSize), kLowestQuality,
                                kFullQuality);
    for (int step = 0; step < kQualitySteps; ++step) {
        smallest.offer(jpegOf(picture, quality));
        // At the lowest quality another round would only repeat the same encoding.
        if (smallest.fits(maxBytes) || quality <= kLowestQuality) {
            break;
        }
        quality = std::max(kLowestQuality, quality / 2);
    }

    double scale = 1.0;
    for (int step = 0; step < kScaleSteps && !smallest.fits(maxBytes); ++step) {
        // The size is not 0 here, because the full-quality encoding succeeded. If 400,000 bytes
        // must become 100,000, the root of 0.25 halves both sides; if that still gives 110,000,
        // the root of about 0.91 is capped to 0.9 and the scale becomes 0.45.
        const double needed = std::sqrt(static_cast<double>(maxBytes) / static_cast<double>(smallest.size()));
        scale *= std::clamp(needed, kSmallestScaleStep, kLargestScaleStep);
        const int width = static_cast<int>(std::lround(picture.width() * scale));
        const int height = static_cast<int>(std::lround(picture.height() * scale));
        if (width < 1 || height < 1) {
            break;
        }
        // Scales the original picture by the accumulated factor, not the last result, so that
        // resampling losses do not add up.
        smallest.offer(jpegOf(img::scaled(picture, width, height), quality));
    }

    if (!smallest.fits(maxBytes)) {
        LOG_WARN("no JPEG of the {}x{} picture fits in {} bytes; the smallest has {} bytes", picture.width(),
                 picture.height(), maxBytes, smallest.size());
    }
    return smallest.take();
}

ui::ImagePtr scaleforWeixinShareWithLenght(const ui::ImagePtr& image, std::size_t length) {
    if (!image) {
        return nullptr;
    }
    const ui::Size own = image->size();
    const img::Bitmap bitmap = uprightBitmap(*image);
    if (bitmap.empty() || own.width <= 0 || own.height <= 0) {
        return nullptr;
    }
    // A 100x50 image with length 2500 gets the factor 0.5 and becomes 50x25; a length above the
    // area enlarges it.
    const double factor = static_cast<double>(length) / (own.width * own.height);
    const ui::Size scaled{own.width * factor, own.height * factor};
    ImageSurface surface(scaled.width, scaled.height);
    surface.draw(bitmap, {0, 0, scaled.width, scaled.height});
    return surface.makeImage();
}

}  // namespace lumesca::ImageData
