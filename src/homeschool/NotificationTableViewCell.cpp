/*
 * Builds the views of a home page row on first use and fills them for one of three layouts. The
 * getters create, style and keep their view, and those that also attach it fetch the parent
 * through its own getter, so the parent exists whichever view is asked for first. The fill
 * operations then set frames and texts. The views live as long as the cell, so whatever a fill
 * does not set stays as the row before left it.
 */
#include "homeschool/NotificationTableViewCell.h"

#include "foundation/Log.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/LatestOneMessageDTO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf16Text.h"

namespace lumesca {
namespace {

// The icon's side follows the screen's height, so the card scales with the device.
constexpr double kHomeCellIconShare = 0.190625;

}  // namespace

LUMESCA_REGISTER_CLASS(NotificationTableViewCell)

NotificationTableViewCell::NotificationTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::View>& NotificationTableViewCell::homeworkBackgroundView() {
    if (!homeworkBackgroundView_) {
        homeworkBackgroundView_ = ui::make<ui::View>();
        homeworkBackgroundView_->setBackgroundColor(ui::Color::hex("#ECF9FE"));
        contentView()->addSubview(homeworkBackgroundView_);
    }
    return homeworkBackgroundView_;
}

const std::shared_ptr<ui::Label>& NotificationTableViewCell::teacherName() {
    if (!teacherName_) {
        teacherName_ = ui::make<ui::Label>();
        teacherName_->setFont(ui::Font::system(15));
        teacherName_->setTextColor(ui::Color::black());
        teacherName_->setTextAlignment(ui::TextAlignment::Left);
        // Going through the getter creates the card when this label is the first view asked for.
        homeworkBackgroundView()->addSubview(teacherName_);
    }
    return teacherName_;
}

// Unlike the other labels, this one is created without a parent; the two fills that use it attach
// it to the card themselves.
const std::shared_ptr<ui::Label>& NotificationTableViewCell::notificationContent() {
    if (!notificationContent_) {
        notificationContent_ = ui::make<ui::Label>();
        notificationContent_->setFont(ui::Font::system(14));
        notificationContent_->setTextColor(ui::Color::hex("#787878"));
        notificationContent_->setTextAlignment(ui::TextAlignment::Left);
    }
    return notificationContent_;
}

const std::shared_ptr<ui::Label>& NotificationTableViewCell::sendTime() {
    if (!sendTime_) {
        sendTime_ = ui::make<ui::Label>();
        sendTime_->setFont(ui::Font::system(15));
        sendTime_->setTextColor(ui::Color::hex("#A8A8A8"));
        sendTime_->setTextAlignment(ui::TextAlignment::Right);
        homeworkBackgroundView()->addSubview(sendTime_);
    }
    return sendTime_;
}

const std::shared_ptr<ui::ImageView>& NotificationTableViewCell::homeworkOneHundredImage() {
    if (!homeworkOneHundredImage_) {
        homeworkOneHundredImage_ = ui::make<ui::ImageView>();
        homeworkOneHundredImage_->setImage(ui::Image::named("attendance_into_image"));
        contentView()->addSubview(homeworkOneHundredImage_);
    }
    return homeworkOneHundredImage_;
}

const std::shared_ptr<ui::ImageView>& NotificationTableViewCell::attendanceRemindSignImage() {
    if (!attendanceRemindSignImage_) {
        attendanceRemindSignImage_ = ui::make<ui::ImageView>();
        attendanceRemindSignImage_->setBackgroundColor(ui::Color::rgb(255, 0, 0));
        attendanceRemindSignImage_->setCornerRadius(5);
        attendanceRemindSignImage_->setHidden(true);
        // As a child of the icon, the dot is placed relative to the icon's corner. It starts
        // hidden and is shown only when a homework fill asks for it.
        homeworkOneHundredImage()->addSubview(attendanceRemindSignImage_);
    }
    return attendanceRemindSignImage_;
}

const std::shared_ptr<ui::ImageView>& NotificationTableViewCell::todayHomeworkImage() {
    if (!todayHomeworkImage_) {
        todayHomeworkImage_ = ui::make<ui::ImageView>();
        todayHomeworkImage_->setImage(ui::Image::named("jx_parent_homework_word"));
        homeworkBackgroundView()->addSubview(todayHomeworkImage_);
    }
    return todayHomeworkImage_;
}

const std::shared_ptr<ui::Button>& NotificationTableViewCell::homeworkOneHundredBtn() {
    if (!homeworkOneHundredBtn_) {
        homeworkOneHundredBtn_ = ui::make<ui::Button>();
        homeworkOneHundredBtn_->setBackgroundColor(ui::Color::clear());
        // Wired together with the creation, so filling a reused cell again does not add a second
        // target and one tap is reported once.
        homeworkOneHundredBtn_->addTarget(std::static_pointer_cast<NotificationTableViewCell>(selfAs(this)),
                                          &NotificationTableViewCell::homeworkOneHundredBtnAction,
                                          ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(homeworkOneHundredBtn_);
    }
    return homeworkOneHundredBtn_;
}

// Lays out the homework card from the screen size alone, as a square icon on the left and the card
// beside it at the same height. The steps depend on each other: the card's frame needs the icon's,
// the date needs the card's width, and the text starts where the date ends.
void NotificationTableViewCell::creatHomeViewWorkCellItem_showAttendanceSign(const LatestOneMessageDTO& record,
                                                                            bool showAttendanceSign) {
    const double width = ui::Screen::main().width();
    // On a screen 640 high the share gives 122, and less 20 for the margins the icon's side is
    // 102.
    const double side = ui::Screen::main().height() * kHomeCellIconShare - 20;
    const ui::Rect iconFrame{10, 10, side, side};
    homeworkOneHundredImage()->setFrame(iconFrame);
    // Ten points square with a corner radius of 5 makes a round dot, set 5 points in from the
    // icon's top left corner.
    attendanceRemindSignImage()->setFrame({5, 5, 10, 10});
    // The clear button has exactly the icon's frame, so the whole icon can be tapped while its
    // picture shows through.
    homeworkOneHundredBtn()->setFrame(iconFrame);

    const auto& card = homeworkBackgroundView();
    // The 30 taken off is the margin of 10 left of the icon, between the icon and the card, and
    // right of the card. On a 320 by 640 screen the card starts at 122 and is 188 wide, so it ends
    // at 310.
    card->setFrame({iconFrame.maxX() + 10, iconFrame.y(), width - side - 30, side});
    card->setBorderWidth(1);
    card->setBorderColor(ui::Color::hex("#1A95E3"));
    const double cardWidth = card->frame().width();

    todayHomeworkImage()->setFrame({10, 5, 80, 18});

    const auto& date = sendTime();
    date->setFrame({cardWidth - 120, 0, 100, 30});
    date->setFont(ui::Font::system(16));
    date->setTextColor(ui::Color::rgb(188, 188, 188));
    // Undoes the hiding that creatNotificationTableViewCellItem() leaves on a cell.
    date->setHidden(false);
    // The date part of "yyyy-MM-dd HH:mm:ss"; a shorter value is shown whole, and none clears the label so a
    // reused cell shows no earlier row's date.
    date->setText(ui::utf16::prefix(record.sendTime, kDateLength));

    const auto& text = notificationContent();
    // The label gets its parent on the first fill; the comparison keeps later fills from adding it
    // again.
    if (text->superview() != card) {
        card->addSubview(text);
    }
    // Fills the card below the date, 20 in from both sides and 10 above the bottom. For a card 188
    // by 102 that is 148 wide and 62 high, starting at 30.
    text->setFrame({20, date->frame().maxY(), cardWidth - 40, side - date->frame().maxY() - 10});
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setFont(ui::Font::system(18));
    text->setNumberOfLines(2);
    text->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    text->setText(record.messageContent.empty() ? std::string(kNoHomework) : record.messageContent);

    // Set on every fill in both directions, so a reused cell does not keep the dot of an earlier
    // row.
    attendanceRemindSignImage()->setHidden(!showAttendanceSign);
    LOG_DEBUG("home cell attendance reminder {}", showAttendanceSign ? "shown" : "hidden");
}

// Stacks the sender above the text in a card of fixed height 50: the name takes 0 to 25 and the
// text 25 to 45. On a screen 320 wide the card is 300 wide and both labels 252, which leaves 48
// free on the right. Absent fields become empty strings, so a reused cell shows nothing of an
// earlier record.
void NotificationTableViewCell::creatNotificationTableViewCellItem(const HomeworkListOutboxListDTO& record) {
    const double width = ui::Screen::main().width();
    const auto& card = homeworkBackgroundView();
    card->setFrame({18, 5, width - 20, 50});
    card->setBackgroundColor(ui::Color::white());
    const double cardWidth = card->frame().width();

    teacherName()->setFrame({0, 0, cardWidth - 48, 25});
    teacherName()->setText(record.sendUserName.value_or(std::string()));

    const auto& text = notificationContent();
    if (text->superview() != card) {
        card->addSubview(text);
    }
    text->setFrame({0, teacherName()->frame().maxY(), teacherName()->frame().width(), 20});
    text->setText(record.messageContent.value_or(std::string()));

    // This layout has no date. The getter creates the label if need be, and hiding it covers a
    // cell that showed a date before.
    sendTime()->setHidden(true);
}

// Borrows the sender label for the fixed topic line, so this layout needs no label of its own.
void NotificationTableViewCell::creatTodayTopicCellItem() {
    teacherName()->setFrame({10, 0, ui::Screen::main().width() - 20, 40});
    teacherName()->setText(kTodayTopic);
}

void NotificationTableViewCell::homeworkOneHundredBtnAction(ui::Control& button) {
    // The cell holds its listener weakly and does not keep it alive. Locking keeps the listener
    // for the length of the call, and a tap after it is gone does nothing.
    if (const auto listener = delegate.lock()) {
        listener->homeworkOneHundredBtnActionNotificationTableViewCellDelegate(button);
    }
}

}  // namespace lumesca
