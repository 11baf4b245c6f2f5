#include "chat/MessageRowCell.h"

#include "chat/MessageCenterTableviewCellDelegate.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/BadgeView.h"

namespace lumesca {

std::string MessageRowCell::countText(std::int64_t count) {
    return count < 100 ? std::to_string(count) : "99+";
}

void MessageRowCell::showCount(ui::BadgeView& badge, std::int64_t count) {
    badge.setBadgeText(countText(count));
    badge.setHidden(count == 0);
}

void MessageRowCell::wireIconTap(ClassIconImageView& icon) {
    icon.setUserInteractionEnabled(true);
    icon.setM_headClkDelegate(std::static_pointer_cast<ClassIconImageViewDelegate>(selfAs(this)));
}

void MessageRowCell::headTaped() {
    const auto delegate = m_delegate.lock();
    if (!delegate) {
        return;
    }
    if (m_group) {
        delegate->onHeadClicked_WithUserid_isGroup(m_group->m_strGroupName, m_group->m_strGroupId, true);
        return;
    }
    if (m_currentMsg && m_currentMsg->m_contentType == ChatContentType::QuestionInvitation) {
        return;
    }
    if (m_contacter) {
        delegate->onHeadClicked_WithUserid_isGroup(m_contacter->m_strName, m_contacter->m_strId, false);
        return;
    }
    if (!m_currentMsg) {
        return;
    }
    if (const auto contact = sqliteADO::queryChaterWithUserId(m_currentMsg->m_oppositeChaterId)) {
        delegate->onHeadClicked_WithUserid_isGroup(contact->m_strName, contact->m_strId, false);
    }
}

void MessageRowCell::labelInHomeworkCellTouchedCallback() {
    if (const auto delegate = m_delegate.lock()) {
        delegate->MessageCenterTableviewCellSelectedCallback(*this);
    }
}

}  // namespace lumesca
