/*
 * Turns a JSON entry into a subject item. `value_or` folds the getter's missing result into an
 * empty string, so callers cannot tell an absent entry from an empty one.
 */
#include "doclibrary/EducationSubjectItem.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

EducationSubjectItem EducationSubjectItem::initWithDic(const nlohmann::json& dic) {
    EducationSubjectItem item;
    item.ver_id = dtoStringForKey(dic, "ver_id").value_or("");
    item.ver_name = dtoStringForKey(dic, "ver_name").value_or("");
    item.ver_url = dtoStringForKey(dic, "ver_url").value_or("");
    item.semester_id = dtoStringForKey(dic, "semester_id").value_or("");
    return item;
}

}  // namespace lumesca
