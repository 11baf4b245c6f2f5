/*
 * Turns the base class's decoded `flag` into a bool, so the base decode has to come first.
 */
#include "homeschool/MemberReadStateModel.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MemberReadStateModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    MessageMemberDTO::encodeFromDictionary(dictionary);
    isreaded = flag == "1";
    isSelected = false;
}

}  // namespace lumesca
