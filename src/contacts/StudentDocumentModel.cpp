/*
 * Turns one JSON element into a student record.
 */
#include "contacts/StudentDocumentModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

StudentDocumentModel StudentDocumentModel::fromDictionary(const nlohmann::json& element) {
    // Filled by position: the keys must follow the order of the struct's fields, as swapped
    // strings would still compile.
    return {stringForKey(element, "id"),      stringForKey(element, "name"),
            stringForKey(element, "mid"),     stringForKey(element, "parents"),
            stringForKey(element, "parentName"), stringForKey(element, "kindred")};
}

}  // namespace lumesca
