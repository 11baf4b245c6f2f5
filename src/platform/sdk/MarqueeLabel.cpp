/*
 * Scrolls a text too wide for its view by moving two identical labels, one a text width plus
 * spacing behind the other. Setters store a value and refresh the labels, most of them also
 * restarting the cycle. Layout works out both positions from the clock and then starts or stops
 * the timer, whose ticks do nothing but ask for another layout.
 */
#include "platform/sdk/MarqueeLabel.h"

#include <cmath>
#include <utility>

#include "platform/os/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace sdk {

MarqueeLabel::MarqueeLabel(ui::Rect frame) : View(frame) {}

MarqueeLabel::~MarqueeLabel() {
    if (timer_) {
        timer_->invalidate();
    }
}

void MarqueeLabel::init() {
    View::init();
    setClipsToBounds(true);
    label_ = ui::make<ui::Label>();
    followingLabel_ = ui::make<ui::Label>();
    addSubview(label_);
    addSubview(followingLabel_);
    cycleStart_ = os::now();
    refresh();
}

void MarqueeLabel::setText(std::string text) {
    // Setting the same text again leaves a running scroll undisturbed.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    restartLabel();
}

void MarqueeLabel::setFont(const ui::Font& font) {
    font_ = font;
    restartLabel();
}

void MarqueeLabel::setTextColor(const ui::Color& color) {
    textColor_ = color;
    refresh();
}

void MarqueeLabel::setTextAlignment(ui::TextAlignment alignment) {
    alignment_ = alignment;
    refresh();
}

void MarqueeLabel::setLabelSpacing(double points) {
    spacing_ = points;
    restartLabel();
}

void MarqueeLabel::setPauseInterval(double seconds) {
    pause_ = seconds;
    restartLabel();
}

void MarqueeLabel::setScrollSpeed(double pointsPerSecond) {
    speed_ = pointsPerSecond;
    restartLabel();
}

void MarqueeLabel::setDirection(MarqueeDirection direction) {
    direction_ = direction;
    restartLabel();
}

void MarqueeLabel::setHoldScrolling(bool hold) {
    hold_ = hold;
    restartLabel();
}

double MarqueeLabel::textWidth() const {
    return std::ceil(ui::TextMetrics::singleLineWidth(text_, font_));
}

bool MarqueeLabel::isScrolling() const {
    return !hold_ && speed_ > 0 && textWidth() > bounds().width();
}

// One cycle is the pause plus the time to cover the distance. Text 280 wide with spacing 20 and
// speed 30 moves 300 points in 10 s, so with a 1.5 s pause the period is 11.5 s; 13.5 s after the
// start the phase is 2 s and the offset (2 - 1.5) * 30 = 15. As the place comes from the clock,
// late or missed ticks add no drift.
double MarqueeLabel::scrollOffset() const {
    if (!isScrolling()) {
        return 0;
    }
    const double distance = textWidth() + spacing_;
    const double period = pause_ + distance / speed_;
    const double elapsed = std::max(0.0, os::now() - cycleStart_);
    const double phase = std::fmod(elapsed, period);
    return phase < pause_ ? 0 : std::min(distance, (phase - pause_) * speed_);
}

void MarqueeLabel::restartLabel() {
    cycleStart_ = os::now();
    refresh();
}

void MarqueeLabel::refresh() {
    for (const auto& label : {label_, followingLabel_}) {
        // Both labels are null until init() has made them.
        if (label) {
            label->setText(text_);
            label->setFont(font_);
            label->setTextColor(textColor_);
        }
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void MarqueeLabel::layoutSubviews() {
    if (!label_) {
        return;
    }
    const double height = bounds().height();
    const double width = textWidth();
    if (!isScrolling()) {
        double x = 0;
        if (alignment_ == ui::TextAlignment::Center) {
            x = (bounds().width() - width) / 2;
        } else if (alignment_ == ui::TextAlignment::Right) {
            x = bounds().width() - width;
        }
        label_->setFrame({x, 0, width, height});
        followingLabel_->setHidden(true);
        updateTimer();
        return;
    }
    const double offset = scrollOffset();
    const double step = width + spacing_;
    if (direction_ == MarqueeDirection::Left) {
        label_->setFrame({-offset, 0, width, height});
        followingLabel_->setFrame({-offset + step, 0, width, height});
    } else {
        // Rests with the text's right end at the view's right edge, so home is negative: 200 - 280
        // = -80. At the full offset of 300 the follower stands at -80 too, and the jump back to
        // offset 0 does not show.
        const double home = bounds().width() - width;
        label_->setFrame({home + offset, 0, width, height});
        followingLabel_->setFrame({home + offset - step, 0, width, height});
    }
    followingLabel_->setHidden(false);
    updateTimer();
}

void MarqueeLabel::didMoveToWindow() {
    updateTimer();
}

void MarqueeLabel::updateTimer() {
    // Without a window the timer stops, but cycleStart_ stays, so the text later resumes where the
    // clock puts it.
    const bool wanted = isScrolling() && window() != nullptr;
    if (!wanted) {
        if (timer_) {
            timer_->invalidate();
            timer_.reset();
        }
        return;
    }
    // Each tick's layout comes back here and must keep the running timer.
    if (timer_ && timer_->isValid()) {
        return;
    }
    std::weak_ptr<MarqueeLabel> weak = selfAs(this);
    timer_ = os::Timer::scheduled(kFrameInterval, true, [weak](os::Timer& timer) {
        auto marquee = weak.lock();
        if (!marquee) {
            timer.invalidate();
            return;
        }
        marquee->setNeedsLayout();
        marquee->layoutIfNeeded();
    });
}

}  // namespace sdk
