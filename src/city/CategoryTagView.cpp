/*
 * Builds a section header from its title, index and hidden flag, and passes a tap on the link to
 * the delegate with the index. The title and the flag are read once, in init.
 */
#include "city/CategoryTagView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

CategoryTagView::CategoryTagView(std::string title, std::int64_t index, bool isHidden)
    : title_(std::move(title)), index_(index), isHidden_(isHidden) {}

void CategoryTagView::init() {
    ui::ImageView::init();
    const double width = ui::Screen::main().width();
    // A touch reaches the link only if both this view and the label accept interaction, hence the
    // second call on the label below.
    setUserInteractionEnabled(true);

    auto bar = ui::make<ui::View>(ui::Rect{5, 8, 3, 14});
    bar->setBackgroundColor(ui::Color::hex("00A67E"));
    addSubview(bar);

    titleLabel_ = ui::make<ui::Label>(ui::Rect{13, 5, 150, 20});
    titleLabel_->setText(title_);
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setFont(ui::Font::system(15));
    addSubview(titleLabel_);

    // Placed from the right edge of the screen, not of this view: at a width of 375 it spans 325
    // to 365.
    moreLabel_ = ui::make<ui::Label>(ui::Rect{width - 50, 3, 40, 20});
    moreLabel_->setText(kMoreText);
    // Each section's link reads the same; a person who hears it is told which list it opens.
    moreLabel_->setAccessibilityLabel(kMoreName + title_);
    moreLabel_->setTextColor(ui::Color::hex("C2C2C2"));
    moreLabel_->setFont(ui::Font::system(12));
    moreLabel_->setUserInteractionEnabled(true);
    // A hidden link is still built, so moreLabel() is not null after init.
    moreLabel_->setHidden(isHidden_);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &CategoryTagView::moreLabelTap);
    moreLabel_->addGestureRecognizer(tap);
    addSubview(moreLabel_);

    // The line fills the last point of the header: 29 + 1 = 30, which is kHeight.
    auto line = ui::make<ui::View>(ui::Rect{5, 29, width - 10, 1});
    line->setBackgroundColor(ui::Color::hex("E9E9E9"));
    addSubview(line);
}

void CategoryTagView::moreLabelTap(ui::GestureRecognizer&) {
    if (const auto listener = delegate_.lock()) {
        // The index is read at the tap, so a setIndex after init takes effect; with the delegate
        // gone, the tap does nothing.
        listener->moreTapWithIndex(index_);
    }
}

}  // namespace lumesca
