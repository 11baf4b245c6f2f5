#pragma once

#include <string>

namespace lumesca {

// A post's praise and comment buttons show only their count once there is one; a screen reader says what the
// button is, then the count ("评论 2").
inline std::string postButtonName(const std::string& word, long long count) {
    return count >= 1 ? word + " " + std::to_string(count) : word;
}

}  // namespace lumesca
