/*
 * Draws a tappable card whose parts are created on first use and placed from left to right, each
 * measured from the one before. Asking for the tip label therefore also creates the title, the
 * separator and the icon, so the setters work in any order. Each part takes its position from the
 * card's frame at that moment and is not laid out again when the card is resized, so the card
 * needs its final size first.
 */
#include "account/JoinClassButton.h"

#include "foundation/FontSizeUtil.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

// Picks the size by exact screen height in points: 480 gives 11, 736 gives 16, and other heights,
// such as 667, give 13.
ui::Font joinTitleFont() {
    const double screenHeight = ui::Screen::main().height();
    if (screenHeight == 480) {
        return ui::Font::system(11);
    }
    return ui::Font::system(screenHeight == 736 ? 16 : 13);
}

// Unlike the title, the tip also shrinks at a height of 568, sharing size 9 with 480.
ui::Font joinTipFont() {
    const double screenHeight = ui::Screen::main().height();
    if (screenHeight == 480 || screenHeight == 568) {
        return ui::Font::system(9);
    }
    return ui::Font::system(screenHeight == 736 ? 14 : 12);
}

}  // namespace

std::shared_ptr<JoinClassButton> JoinClassButton::initWithFrame(ui::Rect frame) {
    return ui::make<JoinClassButton>(frame);
}

void JoinClassButton::init() {
    ui::Control::init();
    setBackgroundColor(ui::Color::white());
    setCornerRadius(5);
}

const std::shared_ptr<ui::ImageView>& JoinClassButton::icon() {
    if (!icon_) {
        icon_ = ui::make<ui::ImageView>(ui::Rect{15, (frame().height() - 40) / 2, 40, 40});
        addSubview(icon_);
    }
    return icon_;
}

// The icon ends at 15 + 40 = 55, so the line stands at 70 and, being 0.5 wide, lets the title
// start at 85.5.
const std::shared_ptr<ui::View>& JoinClassButton::sepLine() {
    if (!sepLine_) {
        sepLine_ = ui::make<ui::View>(ui::Rect{icon()->frame().maxX() + 15, 15, 0.5, frame().height() - 30});
        sepLine_->setBackgroundColor(ui::Color::hex("E1E0E1"));
        addSubview(sepLine_);
    }
    return sepLine_;
}

const std::shared_ptr<ui::Label>& JoinClassButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::make<ui::Label>(ui::Rect{sepLine()->frame().maxX() + 15, 10, 150, 20});
        titleLabel_->setTextAlignment(ui::TextAlignment::Left);
        titleLabel_->setFont(joinTitleFont());
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& JoinClassButton::tipLabel() {
    if (!tipLabel_) {
        const ui::Rect title = titleLabel()->frame();
        tipLabel_ = ui::make<ui::Label>(
            ui::Rect{title.minX(), title.maxY() + 5, frame().width() - title.minX() - 8, 20});
        tipLabel_->setTextColor(ui::Color::gray());
        tipLabel_->setNumberOfLines(2);
        tipLabel_->setTextAlignment(ui::TextAlignment::Left);
        tipLabel_->setFont(joinTipFont());
        addSubview(tipLabel_);
    }
    return tipLabel_;
}

void JoinClassButton::setImageName(std::string name) {
    imageName_ = std::move(name);
    icon()->setImage(ui::Image::named(imageName_));
}

void JoinClassButton::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel()->setText(title_);
    setAccessibilityLabel(title_);
}

// Compares pixels, not points: 320 x 480 at scale 2 is 640 x 960 and gets 1, while 320 x 568 at
// scale 2 gets 5.
double JoinClassButton::tipLineSpacing() {
    const ui::Screen& screen = ui::Screen::main();
    const bool is640By960 = screen.width() * screen.scale() == 640 && screen.height() * screen.scale() == 960;
    return is640By960 ? 1 : 5;
}

void JoinClassButton::setTip(std::string tip) {
    tip_ = std::move(tip);
    const auto& label = tipLabel();

    ui::AttributedString text(tip_);
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = tipLineSpacing();
    text.addParagraphStyle({0, text.length()}, paragraph);
    label->setAttributedText(text);
    label->sizeToFit();

    ui::Rect frame = label->frame();
    // If sizeToFit() leaves no width, the label takes the space up to 8 points before the card's
    // right edge. The height is measured from the font and whole points of width, without the
    // paragraph's line spacing; the extra 10 is added on top.
    const double width = frame.width() > 0 ? frame.width() : this->frame().width() - frame.minX() - 8;
    frame.size.width = width;
    frame.size.height =
        FontSizeUtil::sizeOfString_withFont_withWidth(tip_, label->font(), static_cast<std::int32_t>(width))
            .height +
        10;
    label->setFrame(frame);

    const double titleBottom = titleLabel()->frame().maxY();
    label->setCenter({label->center().x, titleBottom + (this->frame().height() - titleBottom - 15) / 2});
}

}  // namespace lumesca
