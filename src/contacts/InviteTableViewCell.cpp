/*
 * Lays out one batch invitation row and shows a contact in it. init places the subviews once,
 * setValueData fills them for each contact, and setSelected flips the checkbox as the row is
 * tapped. The tick here is display state; the lasting one is the contact's m_isSearch.
 */
#include "contacts/InviteTableViewCell.h"

#include "foundation/ADTIMContacter.h"
#include "foundation/IntegerText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

InviteTableViewCell::InviteTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void InviteTableViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    checkbox_ = ui::make<ui::Button>(ui::Rect{width - 40, 20, 20, 20});
    checkbox_->setImage(ui::Image::named(kUncheckedImage));
    checkbox_->setAccessibilityLabel("选择");
    checkbox_->setImage(ui::Image::named(kCheckedImage), ui::ControlState::Selected);
    addSubview(checkbox_);
    // Shares the right edge with the checkbox: on a 320 wide screen it spans 250 to 300 and the
    // checkbox 280 to 300, so setValueData must hide one of them.
    invitedLabel_ = ui::make<ui::Label>(ui::Rect{width - 70, 20, 50, 20});
    invitedLabel_->setText("已邀请");
    invitedLabel_->setFont(ui::Font::system(14));
    invitedLabel_->setTextColor(ui::Color::darkGray());
    addSubview(invitedLabel_);
    head_ = ui::make<ClassIconImageView>(ui::Rect{20, 10, 40, 40});
    addSubview(head_);
    nameLabel_ = ui::make<ui::Label>(ui::Rect{70, 20, width / 2 - 70, 20});
    nameLabel_->setNumberOfLines(0);
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setFont(ui::Font::system(14));
    addSubview(nameLabel_);
    auto topLine = ui::make<ui::View>(ui::Rect{0, 0, width, 0.5});
    topLine->setBackgroundColor(ui::Color::rgb(225, 225, 225));
    addSubview(topLine);
}

void InviteTableViewCell::setValueData(const ADTIMContacter& contact) {
    const bool invitable = saturatingInt32Value(contact.m_strLoginType) == 0;
    checkbox_->setHidden(!invitable);
    invitedLabel_->setHidden(invitable);
    // Restores the tick from the contact, since a reused cell still holds the previous row's
    // state.
    checkbox_->setSelected(contact.m_isSearch);
    head_->setNewImage_WithSpeWith_withDefaultImg(contact.m_strMid, 1, "avatar_0");
    nameLabel_->setText(contact.m_strName);
}

bool InviteTableViewCell::CellSelected() {
    checkbox_->setSelected(!checkbox_->isSelected());
    return checkbox_->isSelected();
}

void InviteTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // A deselect leaves the checkbox alone; flipping on both calls would undo each tap.
    if (selected) {
        CellSelected();
    }
}

}  // namespace lumesca
