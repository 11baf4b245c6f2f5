#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

// The pieces the my-bag rows share: a picture loaded from its address, one-line dark grey labels, and the
// green "kxorder" badge.
namespace MyBagCellLayout {

inline constexpr double kMargin = 10;

std::shared_ptr<RemoteImageView> addPicture(ui::View& content, ui::Rect frame);
void showPicture(RemoteImageView& picture, const std::string& address);
std::shared_ptr<ui::Label> addLine(ui::View& content, ui::Rect frame, double fontSize);
void styleBadge(ui::Button& button, ui::Rect frame, const std::string& title);

}  // namespace MyBagCellLayout
}  // namespace lumesca
