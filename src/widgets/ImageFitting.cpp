/*
 * Fits a picture to one page of a pager by dividing both its sides by the same factor.
 */
#include "widgets/ImageFitting.h"

#include <algorithm>

namespace lumesca {

ui::Rect fittedPictureFrame(const ui::ImagePtr& picture, ui::Size screen, std::size_t page) {
    const double pageX = static_cast<double>(page) * screen.width;
    const ui::Size size = picture ? picture->size() : ui::Size{};
    // The larger ratio decides, so neither side passes the screen. A picture of 2000 by 1000 on a
    // screen of 400 by 800 has the ratios 5 and 1.25 and becomes 400 by 200, at y 300.
    const double factor = std::max(size.height / screen.height, size.width / screen.width);
    // The negated test also catches a factor that is not a number, as 0 / 0 gives.
    if (!(factor > 0)) {
        return {pageX + screen.width / 2, screen.height / 2, 0, 0};
    }
    const double width = size.width / factor;
    const double height = size.height / factor;
    return {pageX + screen.width / 2 - width / 2, screen.height / 2 - height / 2, width, height};
}

}  // namespace lumesca
