/*
 * Builds one counter from its JSON map, with three values as text and the count left untouched.
 */
#include "foundation/NewMsgModel.h"

#include "foundation/DataGetters.h"

namespace lumesca {

NewMsgModel NewMsgModel::initWithDic(const nlohmann::json& counter) {
    NewMsgModel model;
    model.strType = dtoStringForKey(counter, "type").value_or(std::string());
    model.strId = dtoStringForKey(counter, "id").value_or(std::string());
    model.strClassId = dtoStringForKey(counter, "classid").value_or(std::string());
    // json::value throws on anything but an object; num then stays null.
    if (counter.is_object()) {
        model.num = counter.value("num", nlohmann::json());
    }
    return model;
}

}  // namespace lumesca
