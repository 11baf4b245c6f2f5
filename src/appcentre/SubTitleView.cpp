/*
 * Places a title label and a button in one bar and runs the given action when the button is
 * tapped. The constructor only stores its arguments and init builds both controls from them, so
 * the setters, which write straight to the controls, need init to have run.
 */
#include "appcentre/SubTitleView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace lumesca {

SubTitleView::SubTitleView(ui::Rect frame, std::string title, std::string buttonTitle,
                           std::function<void()> action, bool needMore)
    : View(frame),
      title_(std::move(title)),
      buttonTitle_(std::move(buttonTitle)),
      action_(std::move(action)),
      needMore_(needMore) {}

void SubTitleView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    const ui::Size size = bounds().size;
    titleLabel_ = ui::make<ui::Label>(ui::Rect{kTitleX, 0, kTitleWidth, size.height});
    titleLabel_->setFont(ui::Font::system(14));
    titleLabel_->setTextColor(ui::Color::darkGray());
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setText(title_);
    addSubview(titleLabel_);

    // Placed from the right edge: in a 375-wide bar it runs from 265 to 365.
    moreButton_ = ui::make<ui::Button>(
        ui::Rect{size.width - kButtonWidth - kButtonRightMargin, 0, kButtonWidth, size.height});
    moreButton_->setTitle(buttonTitle_);
    moreButton_->titleLabel()->setFont(ui::Font::system(12));
    moreButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    moreButton_->setTitleColor(ui::Color::hex(kButtonTitleColor));
    moreButton_->addTarget(selfAs(this), &SubTitleView::moreTapped, ui::ControlEvent::TouchUpInside);
    // The button is created even when it isn't wanted, so setNeedMore can show it later.
    moreButton_->setHidden(!needMore_);
    addSubview(moreButton_);
}

void SubTitleView::moreTapped(ui::Control&) {
    // Calling an empty std::function throws, so a bar without an action ignores the tap.
    if (action_) {
        action_();
    }
}

void SubTitleView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title_);
}

void SubTitleView::setNeedMore(bool needMore) {
    needMore_ = needMore;
    moreButton_->setHidden(!needMore_);
}

}  // namespace lumesca
