#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace lumesca {

// Presents the full-screen video player over a course-shop screen; only a log line when there is none.
void presentCourseVideo(const std::shared_ptr<ui::ViewController>& presenter,
                        const std::optional<std::string>& title, const std::string& url);

}  // namespace lumesca
