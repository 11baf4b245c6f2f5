#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/labelInHomeworkCell.h"

namespace ui {
class BadgeView;
}

namespace lumesca {

class ADTChatMessage;
class ADTIMContacter;
class ADTIMGroup;
class MessageCenterTableviewCellDelegate;

// What the two conversation rows (the message tab's and the message centre's) share: the group, message or
// contact a row shows, the icon tap and the preview touch passed on to the row's delegate, and the count
// text of their badges. Main thread only.
class MessageRowCell : public ui::TableViewCell,
                       public ClassIconImageViewDelegate,
                       public labelInHomeworkCellDelegate {
  public:
    // The number below 100, else "99+".
    static std::string countText(std::int64_t count);

    using ui::TableViewCell::TableViewCell;

    // The icon tap: the group's name and id; else the contact's; else the person the message is with, as
    // found in the contact table. Nothing for an online-answering message or with nothing shown.
    void headTaped();
    void headBeClicked() override { headTaped(); }
    void labelInHomeworkCellTouchedCallback() override;

    std::weak_ptr<MessageCenterTableviewCellDelegate> m_delegate;
    std::shared_ptr<ADTChatMessage> m_currentMsg;
    std::shared_ptr<ADTIMGroup> m_group;
    std::shared_ptr<ADTIMContacter> m_contacter;

  protected:
    // Makes the icon tap reach headTaped.
    void wireIconTap(ClassIconImageView& icon);
    // Shows the count (hidden at 0) in the badge.
    static void showCount(ui::BadgeView& badge, std::int64_t count);
};

}  // namespace lumesca
