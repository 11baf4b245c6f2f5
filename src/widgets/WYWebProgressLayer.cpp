#include "widgets/WYWebProgressLayer.h"

#include <algorithm>

#include "platform/os/Dispatch.h"
#include "platform/ui/Canvas.h"

namespace lumesca {

WYWebProgressLayer::~WYWebProgressLayer() {
    closeTimer();
}

void WYWebProgressLayer::init() {
    ui::View::init();
    const ui::Rect frame = this->frame();
    lineWidth_ = frame.size.height;
    strokeEnd_ = 0;
    plusWidth_ = kFastGrowth;
    // The timer exists from the start but only ticks once the load starts.
    timer_ = os::Timer::scheduled(kTickInterval, true,
                                  [weak = std::weak_ptr<WYWebProgressLayer>(selfAs(this))](os::Timer&) {
                                      if (auto layer = weak.lock()) {
                                          layer->pathChanged();
                                      }
                                  });
    timer_->setFireDate(os::Timer::kDistantFuture);
}

void WYWebProgressLayer::startLoad() {
    if (timer_) {
        timer_->setFireDate(os::now() + kTickInterval);
    }
}

void WYWebProgressLayer::pathChanged() {
    strokeEnd_ += plusWidth_;
    if (strokeEnd_ > kSlowdownPoint) {
        plusWidth_ = kSlowGrowth;
    }
}

void WYWebProgressLayer::finishedLoad() {
    closeTimer();
    strokeEnd_ = 1;
    os::dispatch_after(kRemovalDelay, [weak = std::weak_ptr<WYWebProgressLayer>(selfAs(this))] {
        if (auto layer = weak.lock()) {
            layer->setHidden(true);
            layer->removeFromSuperview();
        }
    });
}

void WYWebProgressLayer::closeTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void WYWebProgressLayer::drawContent(ui::Canvas& canvas) const {
    // The line runs along the bottom edge and is as thick as the bar is high: its upper half is inside.
    const ui::Rect bounds = this->bounds();
    const double drawn = std::clamp(strokeEnd_, 0.0, 1.0) * bounds.size.width;
    canvas.fillRect({0, bounds.size.height - lineWidth_ / 2, drawn, lineWidth_ / 2}, strokeColor_);
}

}  // namespace lumesca
