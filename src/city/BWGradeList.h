#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The shipped property list "BWGradeList": school-type or grade number, in decimal, to grade name. Read
// afresh from the bundle at every lookup. Main thread only.
class BWGradeList {
  public:
    static constexpr const char* kResourceName = "BWGradeList";

    BWGradeList() = delete;

    // The grade name under the key; nothing when the list or the entry is missing.
    static std::optional<std::string> gradeNameForKey(std::string_view key);
    // The same for a stored school type or grade id, number or text, written as "%@" writes it, so the
    // number 11 and the text "11" find the same entry; nothing for absent and null values.
    static std::optional<std::string> gradeNameForValue(const std::optional<nlohmann::json>& value);
};

}  // namespace lumesca
