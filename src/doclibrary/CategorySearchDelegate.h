#pragma once

#include <optional>
#include <string>

namespace lumesca {

// The search page behind the filter page: told the description of an applied filter (success), or that
// the user gave up on a filter page whose category tree never loaded (no description, no success).
class CategorySearchDelegate {
  public:
    virtual ~CategorySearchDelegate() = default;
    virtual void categorySearchWithSearchWord_isSuccess(const std::optional<std::string>& word, bool success) = 0;
};

}  // namespace lumesca
