#pragma once

#include <string>

namespace lumesca {

// What other subsystems hand to the document-library screens they make by class name.
class DocLibraryScreenEntry {
  public:
    virtual ~DocLibraryScreenEntry() = default;
    // "BaiduMainViewController": the school type to search in.
    virtual void setSchoolType(const std::string& /*schoolType*/) {}
};

}  // namespace lumesca
