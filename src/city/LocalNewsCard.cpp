/*
 * Lays out one news entry as fixed rectangles around the screen width. The constructor only stores
 * the four texts and sets the card's frame; init() builds the subviews from them, so the view
 * getters return null pointers until init() has run.
 */
#include "city/LocalNewsCard.h"

#include "platform/net/URL.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

// The frame takes the full screen width and kHeight, the same width that init() measures from.
LocalNewsCard::LocalNewsCard(std::string imageAddress, std::string title, std::string time, std::string browseCount)
    : View(ui::Rect{0, 0, ui::Screen::main().width(), kHeight}),
      imageAddress_(std::move(imageAddress)),
      title_(std::move(title)),
      time_(std::move(time)),
      browseCount_(std::move(browseCount)) {}

void LocalNewsCard::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    pictureView_ = ui::make<RemoteImageView>(ui::Rect{5, 10, 86, 68}, ui::Image::named("app_one.jpg"));
    // app_one.jpg is the picture handed over at creation; the card's own address is set
    // afterwards.
    pictureView_->setImageURL(net::URL::withString(imageAddress_));
    addSubview(pictureView_);

    // Text starts at x = 96, so on a 375 point screen the title is 279 wide.
    const double textX = 5 + 86 + 5;
    titleLabel_ = ui::make<ui::Label>(ui::Rect{textX, 10, width - textX, 30});
    titleLabel_->setText(title_);
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setFont(ui::Font::system(14));
    addSubview(titleLabel_);

    const double lineY = 10 + 30 + 20;
    timeLabel_ = ui::make<ui::Label>(ui::Rect{textX, lineY, 100, 20});
    timeLabel_->setText(time_);
    timeLabel_->setTextColor(ui::Color::hex("C2C2C2"));
    timeLabel_->setFont(ui::Font::system(10));
    addSubview(timeLabel_);

    auto eye = ui::make<ui::ImageView>(ui::Image::named("Login_eye.png"));
    eye->setFrame({width - 65, lineY, 20, 20});
    addSubview(eye);
    browseLabel_ = ui::make<ui::Label>(ui::Rect{width - 40, lineY, 40, 20});
    browseLabel_->setText(browseCount_);
    browseLabel_->setTextColor(ui::Color::hex("C2C2C2"));
    browseLabel_->setFont(ui::Font::system(10));
    addSubview(browseLabel_);

    // The divider fills the last point of the card: 88 + 1 = kHeight.
    auto line = ui::make<ui::View>(ui::Rect{0, 88, width, 1});
    line->setBackgroundColor(ui::Color::hex("F8F8F8"));
    addSubview(line);
}

}  // namespace lumesca
