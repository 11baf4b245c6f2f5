/*
 * Gives records defaults that do nothing: unmatched keys are dropped, and the static parsing hooks
 * return an empty list, so records hide them with their own.
 */
#include "widgets/BWBaseModel.h"

namespace lumesca {

void BWBaseModel::setValue_forUndefinedKey(const nlohmann::json&, std::string_view) {}

BWBaseModel::List BWBaseModel::parsingDataWithResult(const nlohmann::json&) {
    return {};
}

BWBaseModel::List BWBaseModel::parsingDataWithArray(const nlohmann::json&) {
    return {};
}

BWBaseModel::List BWBaseModel::creatModelWithDictonary(const nlohmann::json&) {
    return {};
}

BWBaseModel::List BWBaseModel::creatModelWithArray(const nlohmann::json&) {
    return {};
}

}  // namespace lumesca
