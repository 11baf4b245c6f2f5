// Layer animations and image resizing.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "api/CommonHelper.h"
#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// Within half a point on each side, strictly.
bool fitsSize(const ui::Image& image, ui::Size size) {
    // Compared in points, not pixels. For a wanted width of 100, an actual width of 100.4 fits and
    // 100.5 does not; both sides must pass.
    const ui::Size actual = image.size();
    return std::abs(actual.width - size.width) < 0.5 && std::abs(actual.height - size.height) < 0.5;
}

// Converts points to whole pixels, rounding to the nearest: 33.3 points at scale 3 are 99.9, so
// 100 pixels. The lower bound of 1 keeps a zero or tiny size from producing a bitmap without
// pixels.
int pixelsOf(double points, double scale) {
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

// The picture upright, stretched to the size in pixels (a picture without pixels leaves it transparent).
img::Bitmap stretched(const ui::Image& image, int width, int height) {
    if (!image.bitmap()) {
        return img::Bitmap(width, height);
    }
    // Turned upright before scaling, because width and height describe the picture as it is seen;
    // scaling a quarter-turned photo first would apply them to the wrong sides.
    return img::scaled(img::upright(*image.bitmap(), image.orientation()), width, height);
}

// The picture placed at the top-left corner of a transparent surface: what lies beyond it is cut off.
img::Bitmap onSurface(const img::Bitmap& picture, int width, int height) {
    img::Bitmap surface(width, height);
    // An empty surface has no rows to copy into, so it is returned before the loop touches any.
    if (surface.empty()) {
        return surface;
    }
    // Rows and bytes per row are both limited to what the two bitmaps share, so neither is read or
    // written past its end. A 200 x 100 picture on a 150 x 120 surface copies 100 rows of 150
    // pixels and leaves the last 20 rows transparent.
    const int rows = std::min(height, picture.height());
    const std::size_t rowBytes =
        static_cast<std::size_t>(std::min(width, picture.width())) * img::Bitmap::kBytesPerPixel;
    // Copied row by row because the two bitmaps may differ in width, so their rows do not line up
    // in memory.
    for (int y = 0; y < rows; ++y) {
        std::memcpy(surface.row(y).data(), picture.row(y).data(), rowBytes);
    }
    return surface;
}

// Shared by the scale and opacity animations, which differ only in the key path. Timing, removal
// and fill are not set here and keep the defaults of LayerAnimation, unlike in the move animation.
ui::LayerAnimation basicAnimation(std::string keyPath, double from, double to, double duration,
                                  double beginTime) {
    ui::LayerAnimation animation;
    animation.kind = ui::LayerAnimation::Kind::Basic;
    animation.keyPath = std::move(keyPath);
    animation.fromValue = static_cast<float>(from);
    animation.toValue = static_cast<float>(to);
    animation.duration = duration;
    animation.beginTime = beginTime;
    animation.repeatCount = 1;
    animation.autoreverses = false;
    return animation;
}

}  // namespace

ui::LayerAnimation CommonHelper::animationMoveFrom_To_Duration_BeginTime(ui::Point from, ui::Point to,
                                                                         double duration, double beginTime) {
    ui::LayerAnimation animation;
    animation.kind = ui::LayerAnimation::Kind::Keyframe;
    animation.keyPath = "position";
    animation.path = {from, to};
    animation.duration = duration;
    animation.beginTime = beginTime;
    animation.repeatCount = 1;
    animation.timing = ui::AnimationCurve::Linear;
    // This and the next setting work as a pair, as in Core Animation: filling forwards holds the
    // end position only as long as the animation stays on the layer. With either one missing, the
    // layer would jump back when the move ends.
    animation.removedOnCompletion = false;
    animation.fillsForwards = true;
    return animation;
}

ui::LayerAnimation CommonHelper::animationWithScaleFrom_To_Duration_BeginTime(double from, double to,
                                                                              double duration,
                                                                              double beginTime) {
    return basicAnimation("transform.scale", from, to, duration, beginTime);
}

ui::LayerAnimation CommonHelper::animationWithOpacityFrom_To_Duration_BeginTime(double from, double to,
                                                                                double duration,
                                                                                double beginTime) {
    return basicAnimation("opacity", from, to, duration, beginTime);
}

ui::ImagePtr CommonHelper::reSizeImage_toSize(const ui::ImagePtr& image, ui::Size size) {
    // Hands back the caller's own pointer, not a copy, so the result may be the same image object;
    // a null image leaves here too.
    if (!image || fitsSize(*image, size)) {
        return image;
    }
    // The bitmap is made in pixels and labelled with the same scale, so its size in points comes
    // out as asked: 50 x 40 points at scale 2 are drawn as 100 x 80 pixels.
    const double scale = ui::Screen::main().scale();
    auto bitmap = std::make_shared<const img::Bitmap>(
        stretched(*image, pixelsOf(size.width, scale), pixelsOf(size.height, scale)));
    return ui::Image::withBitmap(std::move(bitmap), scale);
}

ui::ImagePtr CommonHelper::reSizeImage_toSize_cropToSize(const ui::ImagePtr& image, ui::Size size,
                                                         ui::Size cropSize) {
    // The test looks at the size to stretch to, not at the crop size, so an image that already
    // fits is returned whole.
    if (!image || fitsSize(*image, size)) {
        return image;
    }
    const double scale = ui::Screen::main().scale();
    // The picture is stretched in full before anything is cut, so the crop does not change its
    // proportions. With size 100 x 100, crop 100 x 60 and scale 2, a 200 x 200 picture is made and
    // its top 120 rows are kept.
    const img::Bitmap picture = stretched(*image, pixelsOf(size.width, scale), pixelsOf(size.height, scale));
    auto bitmap = std::make_shared<const img::Bitmap>(
        onSurface(picture, pixelsOf(cropSize.width, scale), pixelsOf(cropSize.height, scale)));
    return ui::Image::withBitmap(std::move(bitmap), scale);
}

}  // namespace lumesca
