#pragma once

#include <memory>

namespace lumesca {

class ADTIMGroup;

// What other subsystems hand to the class feed ("MainClassSpaceViewController") they make by class name.
class ClassSpaceScreenEntry {
  public:
    virtual ~ClassSpaceScreenEntry() = default;
    // The class feed of the class whose id is the group's id, on tab 0 (the feed), 1 (the album) or 2 (the
    // notices).
    virtual void initWithGroup_withSelected(std::shared_ptr<ADTIMGroup> /*group*/, int /*tab*/) {}
};

}  // namespace lumesca
