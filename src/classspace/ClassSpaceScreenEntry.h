#pragma once

#include <memory>

namespace lumesca {

class ADTIMGroup;

// What other subsystems hand to the class feed ("MainClassSpaceViewController") they make by class name.
class ClassSpaceScreenEntry {
  public:
    virtual ~ClassSpaceScreenEntry() = default;
    // The class feed of the class whose id is the group's id.
    virtual void initWithGroup_withSelected(std::shared_ptr<ADTIMGroup> /*group*/, bool /*selected*/) {}
};

}  // namespace lumesca
