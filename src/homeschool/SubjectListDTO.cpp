/*
 * Fills a subject from one JSON object; any other JSON value leaves both fields as they were.
 */
#include "homeschool/SubjectListDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void SubjectListDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    subjectId = textForKey(dictionary, "id");
    subjectName = textForKey(dictionary, "name");
}

}  // namespace lumesca
