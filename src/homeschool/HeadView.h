#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

class ClassroomGroupDTO;
class FriendGroup;

class HeadViewDelegate {
  public:
    virtual ~HeadViewDelegate() = default;
    // The header was tapped and its group opened or closed.
    virtual void clickHeadView() {}
};

// The header of one group in the recipient picker: the group's name on a grey band; a tap opens or closes
// the group. It can also show a class (`setClassroomGroup`), with an arrow that turns while the class is
// open.
class HeadView : public ui::View {
  public:
    static constexpr const char* kReuseIdentifier = "header";

    static std::shared_ptr<HeadView> headViewWithTableView(ui::TableView& tableView);

    void init() override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    void setFriendGroup(std::shared_ptr<FriendGroup> group);
    const std::shared_ptr<FriendGroup>& friendGroup() const { return friendGroup_; }
    void setClassroomGroup(std::shared_ptr<ClassroomGroupDTO> group);
    const std::shared_ptr<ClassroomGroupDTO>& classroomGroup() const { return classroomGroup_; }
    // Made on first use.
    const std::shared_ptr<ui::ImageView>& accessoryArrowImageView();

    const std::shared_ptr<ui::Button>& backgroundButton() const { return bgButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void headBtnClick();

    std::weak_ptr<HeadViewDelegate> delegate;

  private:
    void turnArrows();

    std::shared_ptr<FriendGroup> friendGroup_;
    std::shared_ptr<ClassroomGroupDTO> classroomGroup_;
    std::shared_ptr<ui::Button> bgButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> accessoryArrowImageView_;
};

}  // namespace lumesca
