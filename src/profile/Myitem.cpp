/*
 * Builds a complete list row in one factory call, placing every subview at fixed offsets from the
 * main screen's width as it is at that moment. The members keep the parts that callers may want to
 * change later.
 */
#include "profile/Myitem.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

std::shared_ptr<Myitem> Myitem::initWithTitle_Image_NeedRightArrow_RightTitle_isHiddenLine(
    const std::string& title, const std::string& imageName, bool needRightArrow, const std::string& rightTitle,
    bool isHiddenLine) {
    const double width = ui::Screen::main().width();
    auto item = ui::make<Myitem>();
    item->setFrame({0, 0, width, kHeight});

    auto icon = ui::make<ui::ImageView>(ui::Image::named(imageName));
    icon->setFrame({10, 12, 17, 17});
    item->addSubview(icon);

    item->titleLabel_ = ui::make<ui::Label>(ui::Rect{40, 10, width - 80, 20});
    item->titleLabel_->setText(title);
    item->titleLabel_->setTextColor(ui::Color::hex("3C3C3C"));
    item->titleLabel_->setFont(ui::Font::system(15));
    item->addSubview(item->titleLabel_);

    // The arrow and the right text exclude each other. With the arrow, rightTitle is ignored and
    // rightLabel() stays null; without it arrow() is null, so callers must test before use.
    if (needRightArrow) {
        item->arrow_ = ui::make<ui::ImageView>(ui::Image::named("contact_arrow_right@2x"));
        item->arrow_->setFrame({width - 30, 12.5, 13, 17});
        item->addSubview(item->arrow_);
    } else {
        // Ends 17 points from the right edge: on a screen 320 wide it runs from 118 to 303.
        item->rightLabel_ = ui::make<ui::Label>(ui::Rect{width - 17 - 185, 10, 185, 20});
        item->rightLabel_->setText(rightTitle);
        item->rightLabel_->setTextAlignment(ui::TextAlignment::Right);
        item->rightLabel_->setTextColor(ui::Color::hex("ADADAD"));
        item->rightLabel_->setFont(ui::Font::system(13));
        item->addSubview(item->rightLabel_);
    }

    // Created even when hidden, so separator() is set on every row built here and the line can be
    // shown later.
    item->separator_ = ui::make<ui::View>(ui::Rect{0, 39, width, 1});
    item->separator_->setBackgroundColor(ui::Color::hex("E9E9E9"));
    item->separator_->setHidden(isHiddenLine);
    item->addSubview(item->separator_);
    return item;
}

}  // namespace lumesca
