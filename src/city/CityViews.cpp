/*
 * Makes the labels, remote pictures and divider lines of the city channel's rows, each returned
 * without a parent for the caller to place in its own view.
 */
#include "city/CityViews.h"

#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::CityViews {

std::shared_ptr<ui::Label> label(ui::Rect frame, const std::string& text, double size, const ui::Color& colour,
                                 int lines) {
    auto made = ui::make<ui::Label>(frame);
    made->setText(text);
    made->setFont(ui::Font::system(size));
    made->setTextColor(colour);
    made->setNumberOfLines(lines);
    return made;
}

std::shared_ptr<RemoteImageView> picture(ui::Rect frame, const std::string& address, std::string_view placeholder) {
    auto made = ui::make<RemoteImageView>(frame, ui::Image::named(std::string(placeholder)));
    made->setImageURL(net::URL::withString(address));
    return made;
}

std::shared_ptr<ui::View> hairline(double y, double width) {
    // The line fills y to y + 1, so a row 90 points high passes 89 to have it along the bottom
    // edge.
    auto line = ui::make<ui::View>(ui::Rect{0, y, width, 1});
    line->setBackgroundColor(ui::Color::hex("F8F8F8"));
    return line;
}

}  // namespace lumesca::CityViews
