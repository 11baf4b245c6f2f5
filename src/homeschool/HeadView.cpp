/*
 * Draws a section header as one button over the whole band, with a label on top and, for a class,
 * a second arrow at the right. The header shares the group object with whoever set it: a tap flips
 * `opened` on that object and then tells the delegate, so both sides read the same state. The
 * arrows take their direction from that flag when a group is set and when the header enters or
 * leaves a superview.
 */
#include "homeschool/HeadView.h"

#include <numbers>

#include "homeschool/ClassroomGroupDTO.h"
#include "homeschool/FriendGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace lumesca {

namespace {

constexpr double kHeadViewTitleX = 55;
constexpr double kHeadViewTitleWidthLess = 150;
constexpr double kHeadViewInset = 10;

// Gives a fixed angle, not a step: open is a quarter turn (pi / 2) from the image as drawn, closed
// is no turn. Applying it twice therefore leaves the arrow where it was.
ui::AffineTransform headViewTurn(bool open) {
    return open ? ui::AffineTransform::rotation(std::numbers::pi / 2) : ui::AffineTransform::identity();
}

}  // namespace

std::shared_ptr<HeadView> HeadView::headViewWithTableView(ui::TableView&) {
    // The table keeps no pool of headers: each section header is a new one.
    return ui::make<HeadView>();
}

void HeadView::init() {
    ui::View::init();
    bgButton_ = ui::make<ui::Button>();
    bgButton_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    bgButton_->setImage(ui::Image::named("buddy_header_arrow"));
    bgButton_->imageView()->setContentMode(ui::ContentMode::Center);
    bgButton_->imageView()->setClipsToBounds(false);
    bgButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    bgButton_->setContentEdgeInsets({0, kHeadViewInset, 0, 0});
    bgButton_->setTitleEdgeInsets({0, kHeadViewInset, 0, 0});
    bgButton_->setTitleColor(ui::Color::black());
    // The button belongs to the header and keeps this block, so a strong capture would be a cycle
    // that keeps both alive.
    bgButton_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
        if (const auto header = weak.lock()) {
            header->headBtnClick();
        }
    });
    addSubview(bgButton_);

    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(titleLabel_);
}

void HeadView::layoutSubviews() {
    ui::View::layoutSubviews();
    bgButton_->setFrame(bounds());
    // The width comes from the screen, not from the header: on a screen 375 wide the label runs
    // from 55 to 280, clear of the class arrow, which starts at 345.
    titleLabel_->setFrame(
        {kHeadViewTitleX, 0, ui::Screen::main().width() - kHeadViewTitleWidthLess, bounds().size.height});
}

void HeadView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    turnArrows();
}

void HeadView::turnArrows() {
    if (friendGroup_) {
        bgButton_->imageView()->setTransform(headViewTurn(friendGroup_->opened));
    }
    if (classroomGroup_ && accessoryArrowImageView_) {
        accessoryArrowImageView_->setTransform(headViewTurn(classroomGroup_->isOpened()));
    }
}

void HeadView::setFriendGroup(std::shared_ptr<FriendGroup> group) {
    friendGroup_ = std::move(group);
    titleLabel_->setText(friendGroup_ ? friendGroup_->group_name : std::string());
    bgButton_->setAccessibilityLabel(titleLabel_->text());
    turnArrows();
}

void HeadView::setClassroomGroup(std::shared_ptr<ClassroomGroupDTO> group) {
    classroomGroup_ = std::move(group);
    titleLabel_->setText(classroomGroup_ ? classroomGroup_->className : std::string());
    bgButton_->setAccessibilityLabel(titleLabel_->text());
    // Called for its side effect: the arrow must exist before `turnArrows`, which skips a missing
    // one, or a class that is already open would first show a closed arrow.
    accessoryArrowImageView();
    turnArrows();
}

const std::shared_ptr<ui::ImageView>& HeadView::accessoryArrowImageView() {
    if (!accessoryArrowImageView_) {
        accessoryArrowImageView_ = ui::make<ui::ImageView>(ui::Image::named("arrow_next_image"));
        accessoryArrowImageView_->setFrame({ui::Screen::main().width() - 30, 10, 20, 20});
        addSubview(accessoryArrowImageView_);
    }
    return accessoryArrowImageView_;
}

// The flag changes before the delegate hears of it, so a listener that reads the group sees the
// new state. With no listener left the flag still flips.
void HeadView::headBtnClick() {
    if (friendGroup_) {
        friendGroup_->opened = !friendGroup_->opened;
    }
    if (classroomGroup_) {
        classroomGroup_->opened = !classroomGroup_->opened;
    }
    if (const auto listener = delegate.lock()) {
        listener->clickHeadView();
    }
}

}  // namespace lumesca
