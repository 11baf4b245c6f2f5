/*
 * Makes small preset views, so that the screens and rows using them need not repeat the styling.
 * Each function creates a view with the given frame, applies its look and returns it without a
 * parent; the caller has to add it to a view. Colours are given as hex digits without a leading
 * "#".
 */
#include "circles/CircleViews.h"

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca::CircleViews {

std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, std::string_view hexColor) {
    auto made = ui::make<ui::Label>(frame);
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(ui::Color::hex(hexColor));
    return made;
}

// Sets only the look; the text comes later from the caller, as DisscussCell does through
// analyze_showComment().
std::shared_ptr<labelInHomeworkCell> richLabel(ui::Rect frame, double fontSize, std::string_view hexColor,
                                               float lineSpacing) {
    auto made = ui::make<labelInHomeworkCell>(frame);
    made->setBackgroundColor(ui::Color::clear());
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(ui::Color::hex(hexColor));
    made->setLineSpacing(lineSpacing);
    return made;
}

std::shared_ptr<ui::View> rule(ui::Rect frame, std::string_view hexColor) {
    auto made = ui::make<ui::View>(frame);
    made->setBackgroundColor(ui::Color::hex(hexColor));
    return made;
}

std::shared_ptr<ui::ImageView> picture(ui::Rect frame, std::string_view imageName) {
    auto made = ui::make<ui::ImageView>(frame);
    made->setImage(ui::Image::named(imageName));
    return made;
}

}  // namespace lumesca::CircleViews
