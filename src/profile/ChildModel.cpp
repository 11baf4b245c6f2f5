/*
 * Turns one JSON entry into a ChildModel of plain texts.
 */
#include "profile/ChildModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

ChildModel ChildModel::fromEntry(const nlohmann::json& entry) {
    // Filled by position, in the fields' declaration order; all are strings, so a swapped pair
    // would still compile.
    return {stringForKey(entry, "childname"), stringForKey(entry, "childschool"), stringForKey(entry, "childless"),
            stringForKey(entry, "usedtime"), stringForKey(entry, "totaltime")};
}

}  // namespace lumesca
