/*
 * Builds a button from a centred title label and a thin strip below it, and recolours both
 * together when the tab is chosen or released. The strip is made on first request and placed from
 * the title label's frame, so init creates the label before it asks for the strip.
 */
#include "widgets/UnderlineButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

UnderlineButton::UnderlineButton(ui::Rect frame, std::string buttonName)
    : ui::Button(frame), buttonName_(std::move(buttonName)) {}

std::shared_ptr<UnderlineButton> UnderlineButton::initWithFrame_buttonName(ui::Rect frame,
                                                                           const std::string& buttonName) {
    return ui::make<UnderlineButton>(frame, buttonName);
}

void UnderlineButton::init() {
    ui::Button::init();
    const double width = frame().width();
    // The title leaves the bottom 4 points to the strip: a 100 x 40 button gets a label 36 high,
    // and the strip starts at y 36.
    titleNameLabel_ = ui::make<ui::Label>(ui::Rect{0, 0, width, frame().height() - kUnderlineHeight});
    titleNameLabel_->setText(buttonName_);
    titleNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleNameLabel_->setTextColor(ui::Color::black());
    titleNameLabel_->setFont(ui::Font::boldSystem(16));
    titleNameLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(titleNameLabel_);
    underlineImage();
}

const std::shared_ptr<ui::ImageView>& UnderlineButton::underlineImage() {
    if (!underlineImage_) {
        underlineImage_ = ui::make<ui::ImageView>(
            ui::Rect{10, titleNameLabel_->frame().maxY(), frame().width() - 20, kUnderlineHeight});
        underlineImage_->setBackgroundColor(ui::Color::clear());
        addSubview(underlineImage_);
    }
    return underlineImage_;
}

void UnderlineButton::setIsShowUnderLine(bool show) {
    isShowUnderLine_ = show;
    setSelected(show);
    const ui::Color chosen = ui::Color::hex(kChosenColour);
    // Releasing the tab leaves the strip among the subviews and only clears its colour.
    underlineImage()->setBackgroundColor(show ? chosen : ui::Color::clear());
    titleNameLabel_->setTextColor(show ? chosen : ui::Color::black());
}

}  // namespace lumesca
