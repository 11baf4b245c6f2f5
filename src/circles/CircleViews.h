#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Geometry.h"

namespace ui {
class Label;
class ImageView;
class View;
}  // namespace ui

namespace lumesca {

class labelInHomeworkCell;

// The views the topic-circle screens and rows are built of, in their shared looks.
namespace CircleViews {

// A one-line label in the system font of that size and that colour ("02152C").
std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, std::string_view hexColor);
// The emoji-drawing rich-text label: clear background, the system font, the colour and line spacing.
std::shared_ptr<labelInHomeworkCell> richLabel(ui::Rect frame, double fontSize, std::string_view hexColor,
                                               float lineSpacing);
// A plain view of one colour (rules and dividers).
std::shared_ptr<ui::View> rule(ui::Rect frame, std::string_view hexColor);
// An image view showing the named resource.
std::shared_ptr<ui::ImageView> picture(ui::Rect frame, std::string_view imageName);

}  // namespace CircleViews
}  // namespace lumesca
