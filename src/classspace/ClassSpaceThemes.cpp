/*
 * Holds the latest theme for each class id in one shared store. A lookup hands out a copy, so what
 * a composer took stays usable after the store is emptied.
 */
#include "classspace/ClassSpaceThemes.h"

#include <utility>

namespace lumesca {

ClassSpaceThemes& ClassSpaceThemes::shared() {
    static ClassSpaceThemes themes;
    return themes;
}

ClassSpaceThemes::ClassSpaceThemes()
    : emptiedWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ClassThemes,
                                                                        [] { shared().byClass_.clear(); })) {}

void ClassSpaceThemes::keep(const std::string& classId, ClassTheme theme) {
    byClass_.insert_or_assign(classId, std::move(theme));
}

std::optional<ClassTheme> ClassSpaceThemes::themeOf(const std::string& classId) const {
    const auto found = byClass_.find(classId);
    // An answer without a title counts as no theme, yet keeping it still replaces the older one.
    if (found == byClass_.end() || found->second.title.empty()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace lumesca
