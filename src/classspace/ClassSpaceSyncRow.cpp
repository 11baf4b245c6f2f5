/*
 * Builds one tickable row and keeps its state in the views themselves: whether it is usable,
 * ticked or hidden is read back from the checkbox. The row has no flags of its own, which is why
 * its methods can be const and why copies of a row act on the same views. A tap runs the callback
 * given to make, and that callback has to call toggle for the tick to change.
 */
#include "classspace/ClassSpaceSyncRow.h"

#include "classspace/ClassSpacePostPublishing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

ClassSpaceSyncRow ClassSpaceSyncRow::make(ui::View& parent, const std::string& text, double top,
                                          double separatorHeight, const ui::Color& separatorColor,
                                          std::function<void()> toggle) {
    // The widths fill the screen exactly: at 320 the label spans 10 to 280 and the box 290 to 320.
    const double width = ui::Screen::main().width();
    ClassSpaceSyncRow row;
    row.label = ui::make<ui::Label>(ui::Rect{10, top, width - 50, 30});
    row.label->setText(text);
    row.label->setFont(ui::Font::system(18));
    parent.addSubview(row.label);

    row.checkbox = ui::make<ui::Button>(ui::Rect{row.label->frame().maxX() + 10, top, 30, 30});
    row.checkbox->setImage(ui::Image::named("bj_unchecked"));
    row.checkbox->setAccessibilityLabel(text);
    row.checkbox->setImage(ui::Image::named("bj_checked"), ui::ControlState::Highlighted);
    row.checkbox->setImage(ui::Image::named("bj_checked"), ui::ControlState::Selected);
    row.checkbox->addAction(ui::ControlEvent::TouchUpInside, [toggle = std::move(toggle)](ui::Control&) {
        if (toggle) {
            toggle();
        }
    });
    parent.addSubview(row.checkbox);

    row.separator = ui::make<ui::View>(ui::Rect{0, row.checkbox->frame().maxY() + 10, width, separatorHeight});
    row.separator->setBackgroundColor(separatorColor);
    parent.addSubview(row.separator);
    row.setUsable(true, false);
    return row;
}

void ClassSpaceSyncRow::setUsable(bool usable, bool ticked) const {
    label->setTextColor(usable ? ui::Color::rgb(68, 200, 243) : ui::Color::darkGray());
    checkbox->setEnabled(usable);
    // An unusable row loses its tick, so making it usable again needs the wanted tick passed in
    // once more.
    checkbox->setSelected(usable && ticked);
}

void ClassSpaceSyncRow::setHidden(bool hidden) const {
    label->setHidden(hidden);
    checkbox->setHidden(hidden);
    separator->setHidden(hidden);
}

void ClassSpaceSyncRow::applyNoticeRule(bool openedFromNoticeTab) const {
    switch (classSpaceNoticeRowFor(openedFromNoticeTab)) {
        case ClassSpaceNoticeRow::Hidden:
            // Hiding leaves the box enabled, so isUsable has to look at the hidden flag too. The
            // other two cases do not show a hidden row again.
            setHidden(true);
            break;
        case ClassSpaceNoticeRow::Disabled:
            setUsable(false, false);
            break;
        case ClassSpaceNoticeRow::Enabled:
            setUsable(true, false);
            break;
    }
}

void ClassSpaceSyncRow::toggle() const {
    if (isUsable()) {
        checkbox->setSelected(!checkbox->isSelected());
    }
}

bool ClassSpaceSyncRow::isOn() const {
    return isUsable() && checkbox->isSelected();
}

bool ClassSpaceSyncRow::isUsable() const {
    // A hidden row is out of reach whatever its box says.
    return !checkbox->isHidden() && checkbox->isEnabled();
}

// With the label's top at 100 and a separator of 1, this is 100 + 30 + 10 + 1 = 141, below which a
// next row can start.
double ClassSpaceSyncRow::bottom() const {
    return separator->frame().maxY();
}

}  // namespace lumesca
