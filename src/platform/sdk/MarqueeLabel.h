#pragma once

#include <memory>
#include <string>

#include "platform/os/Clock.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace os {
class Timer;
}

namespace ui {
class Label;
}

namespace sdk {

enum class MarqueeDirection { Left, Right };

// A one-line label whose text, when wider than the label, scrolls round and round: it rests for
// pauseInterval seconds, then moves by scrollSpeed points a second until the next copy of the text (which
// follows labelSpacing points behind) has taken its place, and rests again. Text that fits stands still,
// placed by textAlignment. The edges fade over fadeLength points. Motion follows the process clock, so tests
// move it with the manual clock. Main thread only.
class MarqueeLabel : public ui::View {
  public:
    // How often the text's place is brought up to date while it scrolls.
    static constexpr double kFrameInterval = 1.0 / 30;

    explicit MarqueeLabel(ui::Rect frame = {});
    ~MarqueeLabel() override;
    void init() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const ui::Font& font() const { return font_; }
    void setFont(const ui::Font& font);
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color);
    ui::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(ui::TextAlignment alignment);

    double labelSpacing() const { return spacing_; }
    void setLabelSpacing(double points);
    double pauseInterval() const { return pause_; }
    void setPauseInterval(double seconds);
    // Points per second.
    double scrollSpeed() const { return speed_; }
    void setScrollSpeed(double pointsPerSecond);
    double fadeLength() const { return fadeLength_; }
    void setFadeLength(double points) { fadeLength_ = points; }
    MarqueeDirection direction() const { return direction_; }
    void setDirection(MarqueeDirection direction);
    bool holdScrolling() const { return hold_; }
    void setHoldScrolling(bool hold);

    // The text is wider than the label and not held.
    bool isScrolling() const;
    // How far the text has moved from its resting place now, from 0 up to its width plus the spacing.
    double scrollOffset() const;
    // Starts over from the resting place.
    void restartLabel();

    const std::shared_ptr<ui::Label>& textLabel() const { return label_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;
    std::string displayedText() const override { return text_; }

  private:
    double textWidth() const;
    void refresh();
    void updateTimer();

    std::string text_;
    ui::Font font_ = ui::Font::system(17);
    ui::Color textColor_ = ui::Color::black();
    ui::TextAlignment alignment_ = ui::TextAlignment::Left;
    double spacing_ = 20;
    double pause_ = 1.5;
    double speed_ = 30;
    double fadeLength_ = 0;
    MarqueeDirection direction_ = MarqueeDirection::Left;
    bool hold_ = false;
    os::Seconds cycleStart_ = 0;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Label> followingLabel_;
    std::shared_ptr<os::Timer> timer_;
};

}  // namespace sdk
