/*
 * Draws one person row in either of two layouts and reports taps to a weakly held delegate. `init`
 * builds the shared subviews once; the fill methods then set frames, pictures and text, because a
 * reused cell keeps what it was last given. A tap on the button changes `isSelsected` on the
 * shared Friend before the delegate hears of it. Both kinds of tap report the index path stored by
 * the latest fill.
 */
#include "homeschool/RecipientListTableViewCell.h"

#include "contacts/Friend.h"
#include "homeschool/ClassroomMemberDTo.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

namespace {

constexpr const char* kRecipientRowChosenImage = "Add_Recipient_Image_Press";
constexpr const char* kRecipientRowFreeImage = "Add_Recipient_Image_Nomarl";

}  // namespace

RecipientListTableViewCell::RecipientListTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, kReuseIdentifier) {}

void RecipientListTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    selectBtn = ui::make<ui::Button>(ui::Rect{15, 5, 30, 30});
    selectBtn->addTarget(selfAs(this), &RecipientListTableViewCell::selectBtnAction,
                         ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(selectBtn);

    friendHeadImage =
        ui::make<RemoteImageView>(ui::Rect{55, 5, 30, 30}, ui::Image::named("defaultHeadImage"));
    // Half of the 30 side, which makes the avatar round; the clipping below cuts the picture to
    // that shape.
    friendHeadImage->setCornerRadius(15);
    friendHeadImage->setClipsToBounds(true);
    friendHeadImage->setBackgroundColor(ui::Color::black());
    friendHeadImage->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &RecipientListTableViewCell::avatarTapped);
    friendHeadImage->addGestureRecognizer(tap);
    contentView()->addSubview(friendHeadImage);

    friendName = ui::make<ui::Label>(ui::Rect{95, 5, 200, 30});
    friendName->setFont(ui::Font::system(14));
    contentView()->addSubview(friendName);
    friendIntro = ui::make<ui::Label>();
    friendIntro->setFont(ui::Font::system(14));
    contentView()->addSubview(friendIntro);

    // Starting at 39.5 with a height of 0.5, the line ends exactly at the 40 of `kRowHeight`.
    line = ui::make<ui::View>(ui::Rect{0, 39.5, ui::Screen::main().width(), 0.5});
    line->setBackgroundColor(ui::Color::rgb(128, 128, 128, 0.5));
    contentView()->addSubview(line);
}

void RecipientListTableViewCell::creatRecipientListCellItem_indexPath_isOfficeMessageRecipient(
    std::shared_ptr<Friend> item, const ui::IndexPath& indexPath, bool /*isOffice*/) {
    // Stored before the null check, so a null item also drops the previous member and
    // `selectBtnAction` then does nothing. The subviews keep their earlier contents in that case.
    friendInfoR_ = std::move(item);
    indexPath_ = indexPath;
    if (!friendInfoR_) {
        return;
    }
    // The contact layout hides this button and enlarges the avatar to 40, so visibility, frames
    // and radius are all set again on each fill.
    selectBtn->setHidden(false);
    selectBtn->setBackgroundImage(
        ui::Image::named(friendInfoR_->isSelsected ? kRecipientRowChosenImage : kRecipientRowFreeImage));
    selectBtn->setAccessibilityLabel("选择");
    friendHeadImage->setFrame({55, 5, 30, 30});
    friendHeadImage->setCornerRadius(15);
    friendHeadImage->setImageURL(net::URL::withString(friendInfoR_->head_image));
    friendName->setFrame({95, 5, 200, 30});
    friendName->setText(friendInfoR_->name);
    line->setFrame({0, 39.5, ui::Screen::main().width(), 0.5});
}

void RecipientListTableViewCell::creatClassroomAddressRecipientListCellItem_indexPath(
    const std::shared_ptr<ClassroomMemberDTo>& item, const ui::IndexPath& indexPath) {
    indexPath_ = indexPath;
    if (!item) {
        return;
    }
    selectBtn->setHidden(true);
    friendHeadImage->setFrame({20, 10, 40, 40});
    friendHeadImage->setCornerRadius(20);
    friendHeadImage->setImageURL(net::URL::withString(item->avatar));
    friendName->setFrame({70, 10, 200, 20});
    friendName->setText(item->nickName);
    // Created on first use and kept, so filling the same cell again changes the text instead of
    // adding another label. The arrow below works the same way.
    if (!friendPhone) {
        friendPhone = ui::make<ui::Label>(ui::Rect{70, 30, 200, 20});
        friendPhone->setFont(ui::Font::system(14));
        contentView()->addSubview(friendPhone);
    }
    friendPhone->setText(item->phone);
    if (!arrow) {
        arrow = ui::make<ui::ImageView>(ui::Image::named("arrow_next_image"));
        arrow->setFrame({ui::Screen::main().width() - 30, 20, 20, 20});
        contentView()->addSubview(arrow);
    }
    // 59.5 plus 0.5 gives 60, so this layout needs a row 60 high rather than `kRowHeight`.
    line->setFrame({0, 59.5, ui::Screen::main().width(), 0.5});
}

void RecipientListTableViewCell::selectBtnAction(ui::Control& sender) {
    if (!friendInfoR_) {
        return;
    }
    // Flipped first, so the picture and the delegate both get the new state: a member at false
    // becomes true and is reported as true. The delegate therefore need not change the flag
    // itself.
    friendInfoR_->isSelsected = !friendInfoR_->isSelsected;
    selectBtn->setBackgroundImage(
        ui::Image::named(friendInfoR_->isSelsected ? "selected_status" : "select_backgroundView"));
    if (const auto listener = delegate.lock()) {
        listener->selectBtnAction_indexPath_selectState(sender, indexPath_, friendInfoR_->isSelsected);
    }
}

void RecipientListTableViewCell::avatarTapped(ui::GestureRecognizer&) {
    if (const auto listener = delegate.lock()) {
        listener->imageExViewDidOkRecipientListTableViewCellDelegate_indexPath(*friendHeadImage, indexPath_);
    }
}

}  // namespace lumesca
