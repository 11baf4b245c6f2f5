/*
 * Lays out a full-width card from strings kept at construction and passes taps on. The constructor
 * adds no subviews; init builds the picture, the three labels and the tap recognizer. A tap then
 * goes through checkBtnClicked to the weakly held delegate, together with the card's index.
 */
#include "city/RunningActivityCard.h"

#include "city/CityViews.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

RunningActivityCard::RunningActivityCard(std::string imageAddress, std::string title, std::string content,
                                         std::string time, std::int64_t cardIndex)
    : View(ui::Rect{0, 0, ui::Screen::main().width(), kHeight}),
      index(cardIndex),
      imageAddress_(std::move(imageAddress)),
      title_(std::move(title)),
      content_(std::move(content)),
      time_(std::move(time)) {}

void RunningActivityCard::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    setUserInteractionEnabled(true);
    addSubview(CityViews::picture({5, 11, 86, 68}, imageAddress_));
    // The text column starts 5 points right of the picture, at 5 + 86 + 5 = 96, so a 320-point
    // screen leaves the title 224.
    const double textX = 5 + 86 + 5;
    addSubview(CityViews::label({textX, 11, width - textX, 20}, title_, 14, ui::Color::hex("02152C")));
    addSubview(CityViews::label({textX, 34, width - textX, 30}, content_, 12, ui::Color::hex("A1A1A1"), 2));
    addSubview(CityViews::label({textX, 69, width - textX - 5, 10}, time_, 10, ui::Color::hex("C2C2C2")));
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &RunningActivityCard::checkBtnClicked);
    addGestureRecognizer(tap);
}

void RunningActivityCard::checkBtnClicked(ui::GestureRecognizer&) {
    // A listener that is already gone makes the tap do nothing.
    if (const auto listener = delegate.lock()) {
        listener->checkBtnClickedWithIndex(index);
    }
}

}  // namespace lumesca
