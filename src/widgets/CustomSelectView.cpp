/*
 * Shows a box of options over the whole screen and reports the index of the one chosen. The box
 * and its title are made in init, but the rows are only built in show, from the titles and
 * selected index held at that moment, so both must be set before it. Each row carries its index in
 * its tag, which optionChosen turns back into the index for the handler.
 */
#include "widgets/CustomSelectView.h"

#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/OverlayHost.h"
#include "widgets/SelectButton.h"

namespace lumesca {

CustomSelectView::CustomSelectView(std::string title, std::vector<std::string> buttonTitles)
    : View(ui::Screen::main().bounds()), title_(std::move(title)), buttonList_(std::move(buttonTitles)) {}

void CustomSelectView::init() {
    View::init();
    setBackgroundColor(ui::Color::black().withAlpha(0.4));
    backView_ = ui::make<ui::View>(ui::Rect{0, 0, kBoxWidth, 0});
    backView_->setBackgroundColor(ui::Color::white());
    backView_->setCornerRadius(3);
    backView_->setClipsToBounds(true);
    titleLabel_ = ui::make<ui::Label>(ui::Rect{20, 20, 200, 20});
    titleLabel_->setFont(ui::Font::system(15));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(title_);
    backView_->addSubview(titleLabel_);
    addSubview(backView_);

    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &CustomSelectView::touchedOutside);
    addGestureRecognizer(tap);
}

void CustomSelectView::addButtonWithTitle(std::string title) {
    buttonList_.push_back(std::move(title));
}

void CustomSelectView::show() {
    const auto self = selfAs(this);
    // The title ends at 20 + 20 = 40, so the first row starts at 50; each further row starts where
    // the one before ends, and the last one's end becomes the box's height.
    double bottom = titleLabel_->frame().maxY() + 10;
    for (std::size_t index = 0; index < buttonList_.size(); ++index) {
        const int option = static_cast<int>(index);
        auto row = ui::make<SelectButton>(ui::Rect{0, bottom, SelectButton::kWidth, SelectButton::kHeight});
        row->setTitle(buttonList_[index]);
        row->setTag(kOptionTagBase + option);
        row->setSelected(option == selectedIndex_);
        row->addTarget(self, &CustomSelectView::optionChosen, ui::ControlEvent::TouchUpInside);
        backView_->addSubview(row);
        bottom = row->frame().maxY();
    }
    backView_->setFrame({0, 0, kBoxWidth, bottom});
    backView_->setCenter(bounds().center());
    // Without a host view the box is built but never attached, so nothing appears.
    if (const auto host = overlayHostView()) {
        host->addSubview(self);
    }
}

void CustomSelectView::optionChosen(ui::Control& option) {
    // Removing the box from its parent may drop the last reference to it, so this one keeps it
    // alive until the method returns.
    const auto keepAlive = selfAs(this);
    if (clickHandle_) {
        // The copy lets the handler replace clickHandle_ while it is running without destroying
        // the function being executed.
        const auto handle = clickHandle_;
        // A tag of 103 reports index 3.
        handle(option.tag() - kOptionTagBase);
    }
    removeFromSuperview();
}

void CustomSelectView::touchedOutside(ui::GestureRecognizer&) {
    removeFromSuperview();
}

}  // namespace lumesca
