#pragma once

#include <memory>

namespace ui {
class ViewController;
}

namespace lumesca {

class AttachmentModel;
class CourseModel;

// What a course page does with a file of a chapter: a video plays over the page and is recorded in the
// watch history; a document opens outside the app and its download is reported.
namespace CourseFileActions {

inline constexpr const char* kBoughtDownloadType = "9";
inline constexpr const char* kFreeDownloadType = "7";

void playVideo(const std::shared_ptr<ui::ViewController>& presenter, const AttachmentModel& file,
               const CourseModel* course);
// Reported as `reportType`: "9" for a bought file, "7" for a free one.
void openDocument(const AttachmentModel& file, const char* reportType);
// "9" when the file's chapter is bought, else "7".
const char* downloadTypeOf(const AttachmentModel& file);

}  // namespace CourseFileActions
}  // namespace lumesca
