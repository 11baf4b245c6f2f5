/*
 * Prefers the name in the user's own contact row and falls back to the login name when that row is
 * absent or its name is empty.
 */
#include "classspace/DiscussSenderName.h"

#include "foundation/ADTIMContacter.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"

namespace lumesca {

std::string discussSenderName() {
    const auto own = sqliteADO::queryChaterWithUserId("1034_" + LoginUserUtil::userId());
    if (own && !own->m_strName.empty()) {
        return own->m_strName;
    }
    return LoginUserUtil::nameOfCurrentLoginer().value_or("");
}

}  // namespace lumesca
