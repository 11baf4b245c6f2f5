/*
 * Draws through the callback at the first request and answers later ones from the same shared
 * bitmap.
 */
#include "platform/ui/DeferredBitmap.h"

#include <utility>

#include "platform/img/Bitmap.h"

namespace ui {

DeferredBitmap::DeferredBitmap(int width, int height, Draw draw)
    : width_(width), height_(height), draw_(std::move(draw)) {}

const std::shared_ptr<const img::Bitmap>& DeferredBitmap::bitmap() const {
    // If drawing throws, the flag stays unset and the callback is kept, so the next call tries
    // again.
    std::call_once(drawn_, [this] {
        bitmap_ = std::make_shared<const img::Bitmap>(draw_ ? draw_() : img::Bitmap());
        draw_ = nullptr;
    });
    return bitmap_;
}

}  // namespace ui
