#pragma once

#include <map>
#include <optional>
#include <string>

#include "foundation/AccountLeftovers.h"

namespace lumesca {

// A class's theme: the title its post composers offer, and the text that title puts in the post.
struct ClassTheme {
    std::string title;
    std::string content;
};

// The themes the class feeds were given, each kept with its own class: a composer offers only the theme
// of the class it posts to, and nothing until that class's answer came. They belong to the account that
// was given them and go when it ends. Main thread only.
class ClassSpaceThemes {
  public:
    static ClassSpaceThemes& shared();

    // The class's own answer: replaces whatever the class was given before.
    void keep(const std::string& classId, ClassTheme theme);
    // The class's theme, when it has one with a title.
    std::optional<ClassTheme> themeOf(const std::string& classId) const;

  private:
    ClassSpaceThemes();

    std::map<std::string, ClassTheme> byClass_;
    AccountLeftovers::Registration emptiedWithTheAccount_;
};

}  // namespace lumesca
