#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/LoginUserChildrenInfoDTO.h"
#include "frame/ParentCollectionView.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/TableViewCell.h"
#include "screens/CollectionItem.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

class ChildCellDelegate {
  public:
    virtual ~ChildCellDelegate() = default;
    virtual void ChooseChild_ItemTitle(const LoginUserChildrenInfoDTO& /*child*/,
                                       const std::string& /*title*/) {}
    virtual void ChangeImgOfChild(const LoginUserChildrenInfoDTO& /*child*/) {}
};

// A card for one child of a parent account: the child's photo, a title line of name, school and class,
// and a grid of shortcuts for that child, with a red dot on the home-school shortcut (or the last one)
// when the new-message poll reports something new for the child's class.
class ChildCell : public ui::TableViewCell, public ParentCollectionViewDelegate {
  public:
    static constexpr double kTitleHeight = 30;
    static constexpr double kPhotoMargin = 20;
    static constexpr const char* kDefaultHeadImageName = "child_head";
    // The course-shop shortcut's icon.
    static constexpr const char* kCourseShopIconName = "home_kxzx";
    // From this grade the course shop is offered.
    static constexpr int kCourseShopFirstGrade = 15;
    static constexpr const char* kHomeSchoolNewMsgType = "1";

    explicit ChildCell(std::string reuseIdentifier = {});
    void init() override;

    void setDelegate(std::weak_ptr<ChildCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // Fills the card for `child`.
    void setItemData(std::shared_ptr<LoginUserChildrenInfoDTO> child);
    void touchImg();

    void TouchedIndex(int index) override;
    void TouchedTitle(const std::string& title) override;

    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<RemoteImageView>& headImg() const { return headImg_; }
    const std::shared_ptr<ui::Button>& headButton() const { return headButton_; }
    const std::vector<std::shared_ptr<CollectionItem>>& arrItems() const { return arrItems_; }
    const std::shared_ptr<ParentCollectionView>& collection() const { return collection_; }
    const std::shared_ptr<LoginUserChildrenInfoDTO>& childInfo() const { return childInfo_; }

  private:
    void buildShortcuts();
    void layoutShortcutGrid();
    void updateNewMsg(const os::Notification& notification);

    std::weak_ptr<ChildCellDelegate> delegate_;
    std::shared_ptr<LoginUserChildrenInfoDTO> childInfo_;
    std::vector<std::shared_ptr<CollectionItem>> arrItems_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<RemoteImageView> headImg_;
    std::shared_ptr<ui::Button> headButton_;
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<ParentCollectionView> collection_;
    os::ObserverToken newMsgObserver_;
};

}  // namespace lumesca
