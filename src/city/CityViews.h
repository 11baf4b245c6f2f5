#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {
class Label;
class View;
}  // namespace ui

namespace lumesca {
class RemoteImageView;
}

// The small views the city channel's cards and rows are made of.
namespace lumesca::CityViews {

// A label in the system font of `size`.
std::shared_ptr<ui::Label> label(ui::Rect frame, const std::string& text, double size, const ui::Color& colour,
                                 int lines = 1);
// A remote picture showing `placeholder` until the picture at `address` arrives.
std::shared_ptr<RemoteImageView> picture(ui::Rect frame, const std::string& address,
                                         std::string_view placeholder = "app_one.jpg");
// A 1-point line of colour "F8F8F8" across `width` at `y`.
std::shared_ptr<ui::View> hairline(double y, double width);

}  // namespace lumesca::CityViews
