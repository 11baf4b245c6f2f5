/*
 * Builds one tab as an outer button around an inner picture button, with or without a title label.
 * The layout is chosen once in init, from the title and the kind of user. A tap on the picture
 * goes through selected to the delegate, while setButton sets the look from outside and needs init
 * to have created the inner button.
 */
#include "frame/TabbarCustomButton.h"

#include "foundation/LoginUserUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace lumesca {

TabbarCustomButton::TabbarCustomButton(ui::Rect frame, std::string title, std::string unselectedImage,
                                       std::string selectedImage, int /*unreadType*/)
    : ui::Button(frame),
      tabTitle_(std::move(title)),
      unselectedImage_(std::move(unselectedImage)),
      selectedImage_(std::move(selectedImage)) {}

void TabbarCustomButton::init() {
    ui::Button::init();
    setAccessibilityLabel(tabTitle_);
    btn_ = ui::make<ui::Button>();
    btn_->setAccessibilityLabel(tabTitle_);
    // Both must hold: an empty title for a user who is not a teacher still gets the small picture,
    // with an empty label below it.
    if (tabTitle_.empty() && LoginUserUtil::isTeacher()) {
        buildIconOnly();
    } else {
        buildIconAndTitle();
    }
    btn_->addTarget(selfAs(this), &TabbarCustomButton::selected, ui::ControlEvent::TouchUpInside);
    addSubview(btn_);
}

// A picture-only tab: the picture centred, 30 points square, inside a button filling the tab.
void TabbarCustomButton::buildIconOnly() {
    const ui::Rect area = bounds();
    btn_->setFrame(area);
    // In a tab 80 by 50 the insets are 25 at the sides and 10 above and below, which leaves 30 by
    // 30 for the picture.
    const double horizontal = (area.size.width - kLargeIconSide) / 2;
    const double vertical = (area.size.height - kLargeIconSide) / 2;
    btn_->setImageEdgeInsets({vertical, horizontal, vertical, horizontal});
    btn_->setImage(ui::Image::named(unselectedImage_), ui::ControlState::Normal);
    btn_->setImage(ui::Image::named(selectedImage_), ui::ControlState::Selected);
}

void TabbarCustomButton::buildIconAndTitle() {
    const double width = bounds().size.width;
    // In a tab 80 wide the picture starts at 29 and covers heights 7 to 29; the title follows from
    // 30 to 49, inside the 50 of kHeight.
    btn_->setFrame({(width - kIconSide) / 2, kIconTop, kIconSide, kIconSide});
    btn_->setBackgroundImage(ui::Image::named(unselectedImage_), ui::ControlState::Normal);
    btn_->setBackgroundImage(ui::Image::named(selectedImage_), ui::ControlState::Selected);

    titleLab_ = ui::make<ui::Label>(ui::Rect{0, kTitleTop, width, kTitleHeight});
    titleLab_->setBackgroundColor(ui::Color::clear());
    titleLab_->setTextAlignment(ui::TextAlignment::Center);
    titleLab_->setFont(ui::Font::boldSystem(12));
    titleLab_->setText(tabTitle_);
    addSubview(titleLab_);
}

void TabbarCustomButton::setButton(bool selected) {
    setBackgroundColor(ui::Color::clear());
    btn_->setSelected(selected);
    // A picture-only tab has no label, so only its picture changes.
    if (titleLab_) {
        titleLab_->setTextColor(selected ? selectedTitleColor() : unselectedTitleColor());
    }
}

void TabbarCustomButton::selected(ui::Control& innerButton) {
    // The flip lasts only until the next setButton call, which sets the state outright.
    innerButton.setSelected(!innerButton.isSelected());
    if (auto delegate = delegate_.lock()) {
        delegate->onSelectedIndex(*this);
    }
}

ui::Color TabbarCustomButton::selectedTitleColor() {
    return ui::Color::rgb(53, 195, 169);
}

ui::Color TabbarCustomButton::unselectedTitleColor() {
    return ui::Color::rgb(120, 120, 120);
}

}  // namespace lumesca
