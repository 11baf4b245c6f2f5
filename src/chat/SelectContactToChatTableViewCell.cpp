#include "chat/SelectContactToChatTableViewCell.h"

#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/net/URL.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void SelectContactToChatTableViewCell::init() {
    ui::TableViewCell::init();
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    avatar_ = ui::make<RemoteImageView>(ui::Rect{15, 5, 30, 30});
    contentView()->addSubview(avatar_);

    nameLabel_ = ui::make<ui::Label>(ui::Rect{65, 10, 200, 20});
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setFont(ui::Font::system(20));
    contentView()->addSubview(nameLabel_);

    unreadBubble_ = ui::make<ui::ImageView>(ui::Rect{250, 12, 40, 40});
    unreadBubble_->setImage(ui::Image::named("unreadBg"));
    contentView()->addSubview(unreadBubble_);
    unreadLabel_ = ui::make<ui::Label>(unreadBubble_->frame());
    unreadLabel_->setTextColor(ui::Color::white());
    unreadLabel_->setFont(ui::Font::system(12));
    unreadLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(unreadLabel_);

    auto arrow = ui::make<ui::ImageView>(ui::Rect{285, 23, 11, 20});
    arrow->setImage(ui::Image::named("cell_right"));
    contentView()->addSubview(arrow);
    auto separator = ui::make<ui::ImageView>(ui::Rect{0, 39, ui::Screen::main().width(), 1});
    separator->setImage(ui::Image::named("classDetailSep"));
    contentView()->addSubview(separator);
}

void SelectContactToChatTableViewCell::setValueData(const ADTIMContacter& contact) {
    avatar_->setImageForAllSDK_withDefaultImage(net::URL::withString(LoginUserUtil::imageOfUserWith(contact.m_strId)),
                                                ui::Image::named("avatar_0"));
    nameLabel_->setText(contact.m_strName);
    ADTChatMessage probe;
    probe.m_chatId = contact.m_strId;
    const std::int64_t unread = sqliteADO::numOfUnreadedMessageWithMsg(&probe);
    unreadLabel_->setText(std::to_string(unread));
    unreadBubble_->setHidden(unread == 0);
    unreadLabel_->setHidden(unread == 0);
    const auto group = sqliteADO::queryGroupWith(contact.m_strGroupId);
    className_ = group ? group->m_strGroupName : std::string();
}

}  // namespace lumesca
