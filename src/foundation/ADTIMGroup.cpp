/*
 * Replaces a group's member list with the contacts stored under its id.
 */
#include "foundation/ADTIMGroup.h"

#include "foundation/sqliteADO.h"

namespace lumesca {

void ADTIMGroup::getMemberArray() {
    m_arrMember = sqliteADO::queryAllContactFromDBWith(m_strGroupId);
}

}  // namespace lumesca
