#include "contacts/InvitationModel.h"

#include <fmt/format.h>

#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/IntegerText.h"
#include "foundation/sqliteADO.h"

namespace lumesca {

std::vector<std::shared_ptr<InvitationModel>> InvitationModel::parsingGroup() {
    std::vector<std::shared_ptr<InvitationModel>> models;
    for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
        auto model = std::make_shared<InvitationModel>();
        model->classId = group->m_strNewClassId;
        model->className = fmt::format("{} {}", group->m_strSchoolName, group->m_strGroupName);
        for (const auto& member : group->m_arrMember) {
            model->teacherNum += saturatingInt32Value(member->m_strType) == 2 ? 1 : 0;
        }
        model->parentNum = static_cast<std::int64_t>(group->m_arrMember.size()) - model->teacherNum;
        models.push_back(std::move(model));
    }
    return models;
}

}  // namespace lumesca
