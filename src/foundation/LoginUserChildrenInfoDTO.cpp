/*
 * Fills a child record from one element of the login reply. Values pass through
 * `getValueFrom_byKey`, so what cannot be read becomes empty text; the parent id and the avatar
 * address are put together here from other sources.
 */
#include "foundation/LoginUserChildrenInfoDTO.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"

namespace lumesca {

std::string LoginUserChildrenInfoDTO::getValueFrom_byKey(const nlohmann::json& dictionary,
                                                         std::string_view key) {
    return dtoStringForKey(dictionary, key).value_or(std::string());
}

void LoginUserChildrenInfoDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    childrenId = getValueFrom_byKey(dictionary, "id");
    childrenName = getValueFrom_byKey(dictionary, "name");
    isActive = getValueFrom_byKey(dictionary, "isActive");
    childrenpPhone = getValueFrom_byKey(dictionary, "phone");
    remoteId = getValueFrom_byKey(dictionary, "remoteId");
    ChildrenSchool = getValueFrom_byKey(dictionary, "school");
    // Read from the stored current-user record, not from the reply, so that record must be written
    // before children are decoded.
    parentId = LoginUserUtil::userId();
    const std::string avatar = getValueFrom_byKey(dictionary, "cavatar");
    // Without an avatar the address stays empty instead of pointing at the bare folder; "a.png"
    // becomes the gateway's base address followed by "/Tarnwell_share/a.png".
    childHeadImgUrl = avatar.empty()
                          ? std::string()
                          : serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell_share/" + avatar;
    classId = getValueFrom_byKey(dictionary, "classId");
    className = getValueFrom_byKey(dictionary, "classname");
    sex = getValueFrom_byKey(dictionary, "sex");
    schoolName = getValueFrom_byKey(dictionary, "schoolname");
    kindred = getValueFrom_byKey(dictionary, "kindred");
    birthday = getValueFrom_byKey(dictionary, "birthday");
    modifyDate = getValueFrom_byKey(dictionary, "modifydDate");
    gradeid = getValueFrom_byKey(dictionary, "gradeid");
    gradename = getValueFrom_byKey(dictionary, "gradename");
}

}  // namespace lumesca
