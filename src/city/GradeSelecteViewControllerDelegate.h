#pragma once

#include <string>

namespace lumesca {

// Hears the grade and subject a person chose in the grade picker.
class GradeSelecteViewControllerDelegate {
  public:
    virtual ~GradeSelecteViewControllerDelegate() = default;
    virtual void RefreshViewWithSubjectID_andGradeID(const std::string& subjectId, const std::string& gradeId) = 0;
    virtual void needRefresh() = 0;
};

}  // namespace lumesca
