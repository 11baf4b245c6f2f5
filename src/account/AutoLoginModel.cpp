/*
 * Reads the saved login record into an AutoLoginModel through a table of keys and members, and
 * hands it out only while its flag allows it.
 */
#include "account/AutoLoginModel.h"

#include <nlohmann/json.hpp>

#include "foundation/LoginUserUtil.h"
#include "platform/os/KeyValueMapper.h"

namespace lumesca {
namespace {

// Built on the first call and shared by later ones. A member without an entry here is not filled
// from the record.
const os::KeyValueMapper<AutoLoginModel>& autoLoginModelMapper() {
    static const auto mapper = os::KeyValueMapper<AutoLoginModel>()
                                   .field("userName", &AutoLoginModel::userName)
                                   .field("passWord", &AutoLoginModel::passWord)
                                   .field("autoLogin", &AutoLoginModel::autoLogin)
                                   .field("isLogined", &AutoLoginModel::isLogined)
                                   .field("userType", &AutoLoginModel::userType)
                                   .field("isSkolva", &AutoLoginModel::isSkolva);
    return mapper;
}

}  // namespace

std::optional<AutoLoginModel> AutoLoginModel::obtain() {
    const auto record = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (!record) {
        return std::nullopt;
    }
    AutoLoginModel model = autoLoginModelMapper().make(*record);
    // The flag is text, so just the exact "1" passes; an empty value or "0" ends the same way as
    // no record.
    if (model.autoLogin != "1") {
        return std::nullopt;
    }
    return model;
}

}  // namespace lumesca
