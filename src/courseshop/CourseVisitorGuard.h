#pragma once

#include <memory>

namespace ui {
class View;
}

namespace lumesca {

inline constexpr const char* kCourseVisitorRefusal = "本功能仅限Lumesca用户使用";

// True when the user is a visitor; the refusal tip is then shown over `view` for 1 s.
bool refuseCourseVisitor(const std::shared_ptr<ui::View>& view);

}  // namespace lumesca
