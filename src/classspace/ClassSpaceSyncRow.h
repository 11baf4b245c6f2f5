#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// One "also publish to ..." row of the class-space composers: an 18-point label, a 30 x 30 checkbox 10 points
// right of it ("bj_unchecked", "bj_checked" when ticked or highlighted) and a separator 10 points below.
struct ClassSpaceSyncRow {
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> checkbox;
    std::shared_ptr<ui::View> separator;

    // Laid into `parent` with the label's top at `top`; a tap on the box runs `toggle`.
    static ClassSpaceSyncRow make(ui::View& parent, const std::string& text, double top, double separatorHeight,
                                  const ui::Color& separatorColor, std::function<void()> toggle);

    // A usable row has a blue label and a box that starts as `ticked`; an unusable one a dark grey label and
    // an unticked box that takes no tap.
    void setUsable(bool usable, bool ticked) const;
    void setHidden(bool hidden) const;
    // The notice row of a composer opened from the notice tab or not: hidden for anyone but a teacher,
    // unusable for a teacher on the notice tab, usable and unticked otherwise.
    void applyNoticeRule(bool openedFromNoticeTab) const;
    void toggle() const;
    // Ticked, shown and usable.
    bool isOn() const;
    bool isUsable() const;
    double bottom() const;
};

}  // namespace lumesca
