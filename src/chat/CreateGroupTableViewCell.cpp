/*
 * Lays out one selectable contact row and fills it from a contact record. The check box holds only
 * what is drawn; the list screen keeps the lasting tick on the contact and sets the box from it,
 * which also corrects rows that are reused.
 */
#include "chat/CreateGroupTableViewCell.h"

#include "foundation/ADTIMContacter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

void CreateGroupTableViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    auto separator = ui::make<ui::View>(ui::Rect{0, 0, width, 0.5});
    separator->setBackgroundColor(ui::Color::white(225.0 / 255));
    contentView()->addSubview(separator);

    checkBox_ = ui::make<ui::Button>(ui::Rect{width - 40, 20, 20, 20});
    checkBox_->setImage(ui::Image::named("Add_Recipient_Image_Nomarl@2x"), ui::ControlState::Normal);
    checkBox_->setAccessibilityLabel("选择");
    checkBox_->setImage(ui::Image::named("Add_Recipient_Image_Press@2x"), ui::ControlState::Selected);
    checkBox_->setSelected(false);
    contentView()->addSubview(checkBox_);

    head_ = ui::make<ClassIconImageView>(ui::Rect{20, 10, 40, 40});
    contentView()->addSubview(head_);

    // The name starts right of the avatar and ends at the middle of the row: on a width of 320 it
    // is 320 / 2 - 70 = 90 points wide.
    nameLabel_ = ui::make<ui::Label>(ui::Rect{70, 20, width / 2 - 70, 20});
    nameLabel_->setNumberOfLines(0);
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setFont(ui::Font::system(14));
    nameLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(nameLabel_);
}

void CreateGroupTableViewCell::setValueData(const ADTIMContacter& contact) {
    head_->setNewImage_WithSpeWith_withDefaultImg(contact.m_strMid, 1, "avatar_0");
    nameLabel_->setText(contact.m_strName);
    head_->setSpokenOwner(contact.m_strName);
}

void CreateGroupTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // Only a selection flips the box; a deselection leaves it alone, so the tick outlasts the
    // row's highlight. Two selections in a row bring back the first state.
    if (selected) {
        checkBox_->setSelected(!checkBox_->isSelected());
    }
}

bool CreateGroupTableViewCell::CellSelected() {
    checkBox_->setSelected(!checkBox_->isSelected());
    return checkBox_->isSelected();
}

}  // namespace lumesca
