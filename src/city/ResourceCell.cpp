/*
 * Lays out a resource row from its model and passes button taps on to a delegate. init reads the
 * model a single time and picks the price text and the right-hand column from its free, bought and
 * in-bag answers. Buttons all come from makeButton, which routes them to btnClick, where the
 * button's tag and the row's index path go to the delegate. Later changes to the model's state
 * need a new cell.
 */
#include "city/ResourceCell.h"

#include "city/CityViews.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

ResourceCell::ResourceCell(ResourceModel model, ui::IndexPath path, double height)
    : indexPath(path), model_(std::move(model)), height_(height) {}

std::shared_ptr<ui::Button> ResourceCell::makeButton(ui::Rect frame, int tag, const char* title) {
    auto button = ui::make<ui::Button>(frame);
    button->setTag(tag);
    button->setTitle(std::string(title));
    // Every row has the same buttons: a reader says which resource each one buys, fetches or keeps.
    button->setAccessibilityLabel(ui::spokenInRow(model_.resName, title));
    // The cell holds the button through its content view, so a strong capture here would form a
    // cycle and keep both alive.
    button->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr<ResourceCell>(selfAs(this))](
                                                           ui::Control& sender) {
        if (const auto cell = weak.lock()) {
            cell->btnClick(sender);
        }
    });
    contentView()->addSubview(button);
    return button;
}

void ResourceCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    const auto& content = contentView();
    // The cover is a square with 10 points above and below: a row height of 90 gives a side of 70
    // and text starting at x 90.
    const double cover = height_ - 20;
    content->addSubview(CityViews::picture({10, 10, cover, cover}, model_.resImg));
    const double textX = 10 + cover + 10;
    // Leaves room for the 70-point right-hand column and a 10-point gap: at a width of 320 the
    // text ends at 240 and the buttons start at 250.
    const double textWidth = width - textX - 80;
    content->addSubview(CityViews::label({textX, 10, textWidth, 20}, model_.resName, 14, ui::Color::hex("02152C")));

    priceLabel_ = CityViews::label({textX, 32, textWidth, 16}, "", 13, ui::Color::black());
    if (model_.isFree()) {
        priceLabel_->setText("免费");
        priceLabel_->setTextColor(ui::Color::hex("59A912"));
    } else {
        const std::string price = model_.resPrice + "元";
        ui::AttributedString text(price, ui::TextAttributes{.font = ui::Font::system(13),
                                                            .foregroundColor = ui::Color::black()});
        // Colours all but the last UTF-16 unit, which is the yuan sign: "12元" has length 3, so the
        // range {0, 2} covers the digits and the sign stays black.
        text.addForegroundColor({0, Utf16::length(price) - 1}, ui::Color::hex("FD7F04"));
        priceLabel_->setAttributedText(text);
    }
    content->addSubview(priceLabel_);
    content->addSubview(
        CityViews::label({textX, 50, textWidth, 12}, "已购:" + model_.resOrder_num + "人", 9, ui::Color::hex("B3B1B2")));

    const double actionX = width - 70;
    const ui::Color green = ui::Color::hex("5DAB17");
    // Free is tested before bought, so a free resource keeps its action button even when its
    // record also marks it as bought.
    if (model_.isFree()) {
        auto action = makeButton({actionX, (height_ - 30) / 2, 60, 30}, kActionTag,
                                 model_.isVideo() ? kWatch : kDownload);
        action->setBackgroundColor(green);
        action->setTitleColor(ui::Color::white());
        action->titleLabel()->setFont(ui::Font::system(12));
        action->setCornerRadius(2.5);
    } else if (model_.isBought()) {
        content->addSubview(CityViews::label({actionX, (height_ - 20) / 2, 60, 20}, "已购买", 12, ui::Color::hex("B3B1B2")));
    } else {
        // The two buttons sit around the row's middle: at a height of 90 this one spans 17 to 42
        // and the bag button 48 to 73, 6 points apart.
        auto buy = makeButton({actionX, height_ / 2 - 28, 60, 25}, kBuyTag, "购买");
        buy->setBackgroundColor(green);
        buy->setTitleColor(ui::Color::white());
        buy->titleLabel()->setFont(ui::Font::system(12));
        buy->setCornerRadius(2.5);
        auto bag = makeButton({actionX, height_ / 2 + 3, 60, 25}, kBagTag,
                              model_.isInBag() ? "已加入书包" : "加入书包");
        bag->setBackgroundColor(ui::Color::white());
        bag->setBorderWidth(1);
        bag->setBorderColor(green);
        bag->setTitleColor(green);
        bag->titleLabel()->setFont(ui::Font::system(model_.isInBag() ? 8 : 10));
        // A resource already in the bag keeps the button as a label only, so a tap cannot report
        // it again.
        if (model_.isInBag()) {
            bag->setEnabled(false);
            bag->setUserInteractionEnabled(false);
        }
    }
    auto line = CityViews::hairline(height_ - 1, width);
    content->addSubview(line);
}

// With no delegate set, or one already destroyed, the tap does nothing.
void ResourceCell::btnClick(ui::Control& sender) {
    if (const auto listener = delegate.lock()) {
        listener->btnClickedWithTag_WithIndexPath(sender.tag(), indexPath);
    }
}

}  // namespace lumesca
