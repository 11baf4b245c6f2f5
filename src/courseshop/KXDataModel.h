#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

class AttachmentModel;
class CourseModel;
class NotesModel;

// One course video: a row of the watch history and of the course video lists. Every field may be absent.
class KXDataModel {
  public:
    using Ptr = std::shared_ptr<KXDataModel>;

    std::optional<std::int64_t> resId;
    std::optional<std::string> title;
    std::optional<std::string> pic_path;
    std::optional<std::string> author;
    std::optional<std::int64_t> combo;
    std::optional<std::int64_t> parentid;
    std::optional<std::string> video_path;

    // One record per entry of a "search" reply's "list".
    static std::vector<Ptr> parsingDataWithResult(const nlohmann::json& reply);
    // One record per entry of a "gettrylist" reply's "trylist".
    static std::vector<Ptr> parsingFreeWatchWithResult(const nlohmann::json& reply);
    // From positional texts: resId, title, author, parentid, combo, pic_path, video_path; missing positions
    // stay absent, later ones are ignored. The three ids keep all 64 bits, as every other history writer
    // does; a text without a number in that range gives 0.
    static Ptr creatModelWithArray(const std::vector<std::string>& values);
    // A file of a course, as the history keeps it.
    static Ptr swichHistoryWithAttachmentModel_andCourseModel(const AttachmentModel& file,
                                                              const CourseModel& course);
    // A note's video, as the history keeps it.
    static Ptr swichHistoryWithNotesModel(const NotesModel& note);
};

}  // namespace lumesca
