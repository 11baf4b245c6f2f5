#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/CourseRecords.h"

namespace lumesca {

// What the course header reports to the page that owns it.
class CourseHeaderDelegate {
  public:
    virtual ~CourseHeaderDelegate() = default;
    virtual void courseHeaderViewClicked() = 0;
    virtual void courseHeaderBecomeMember() = 0;
    virtual void courseHeaderOrder() = 0;
    // The picked edition's resource id; none for an edition that is not on sale yet.
    virtual void courseHeaderYearClicked(const std::optional<std::string>& yearId) = 0;
    // True for the catalogue tab.
    virtual void courseHeaderCategory(bool isCatalogue) = 0;
};

// What a chapter header reports.
class CourseSectionDelegate {
  public:
    virtual ~CourseSectionDelegate() = default;
    virtual void courseSectionIsOnWithSection(int section) = 0;
    // The free form of the header has no buy button; owners of it need not answer.
    virtual void courseSectionBuyWithNId(const nlohmann::json& /*chapterId*/) {}
};

// What a file row reports.
class CourseCellDelegate {
  public:
    virtual ~CourseCellDelegate() = default;
    virtual void courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool isVideo) = 0;
};

}  // namespace lumesca
