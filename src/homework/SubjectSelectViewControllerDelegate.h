#pragma once

#include <memory>

namespace lumesca {

class SubjectListDTO;

// Hears the subject the teacher picked.
class SubjectSelectViewControllerDelegate {
  public:
    virtual ~SubjectSelectViewControllerDelegate() = default;
    virtual void setSubjectCall(const SubjectListDTO& subject) = 0;
};

// What a composer hands to the subject picker it makes by class name ("SubjectSelectViewController").
class SubjectSelectViewControllerEntry {
  public:
    virtual ~SubjectSelectViewControllerEntry() = default;
    virtual void setDelegate(std::weak_ptr<SubjectSelectViewControllerDelegate> delegate) = 0;
};

}  // namespace lumesca
