#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class ClassroomMemberDTo;
class Friend;
class RemoteImageView;

class RecipientListTableViewCellDelegate {
  public:
    virtual ~RecipientListTableViewCellDelegate() = default;
    // The row's button flipped its member's choice to `selectState`.
    virtual void selectBtnAction_indexPath_selectState(ui::Control& /*sender*/,
                                                       const ui::IndexPath& /*indexPath*/,
                                                       bool /*selectState*/) {}
    virtual void imageExViewDidOkRecipientListTableViewCellDelegate_indexPath(
        RemoteImageView& /*imageView*/, const ui::IndexPath& /*indexPath*/) {}
};

// One member row of the recipient picker: a choice button, the avatar and the name. It can also show a class
// member in a contact-style layout (`creatClassroomAddressRecipientListCellItem_indexPath`).
class RecipientListTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 40;

    RecipientListTableViewCell();
    void init() override;

    void creatRecipientListCellItem_indexPath_isOfficeMessageRecipient(std::shared_ptr<Friend> item,
                                                                       const ui::IndexPath& indexPath,
                                                                       bool isOffice);
    void creatClassroomAddressRecipientListCellItem_indexPath(const std::shared_ptr<ClassroomMemberDTo>& item,
                                                              const ui::IndexPath& indexPath);
    void selectBtnAction(ui::Control& sender);

    const std::shared_ptr<Friend>& friendInfoR() const { return friendInfoR_; }
    std::shared_ptr<RemoteImageView> friendHeadImage;
    std::shared_ptr<ui::Label> friendName;
    std::shared_ptr<ui::Label> friendIntro;
    std::shared_ptr<ui::Button> selectBtn;
    std::shared_ptr<ui::View> line;
    // Contact-style rows only.
    std::shared_ptr<ui::Label> friendPhone;
    std::shared_ptr<ui::View> arrow;
    std::weak_ptr<RecipientListTableViewCellDelegate> delegate;

  private:
    void avatarTapped(ui::GestureRecognizer& recognizer);

    std::shared_ptr<Friend> friendInfoR_;
    ui::IndexPath indexPath_;
};

}  // namespace lumesca
