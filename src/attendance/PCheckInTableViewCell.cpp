/*
 * Shows the chosen day's attendance record as a table row. The page calls one of two fill methods,
 * for on time or for leave and absent; it stores the record, then sets texts, frames and button
 * visibility from it. The subviews are made by their getters on first use and kept for later
 * fills. Taps come back through the button actions, which check for a photo or pass a cancel on to
 * the weakly held delegate.
 */
#include "attendance/PCheckInTableViewCell.h"

#include "attendance/AttendanceState.h"
#include "attendance/KqListDataModelDTO.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

constexpr double kCheckInMargin = 15;
constexpr double kCheckInButtonWidth = 80;
constexpr double kCheckInButtonHeight = 28;
constexpr double kCheckInButtonTop = 8;
constexpr double kCheckInButtonGap = 6;
constexpr double kCheckInTitleHeight = 30;

// On a screen 375 wide the buttons start at 375 - 15 - 80 = 280.
double checkInButtonX() {
    return ui::Screen::main().width() - kCheckInMargin - kCheckInButtonWidth;
}

// Slots count down from the top: slot 0 spans 8 to 36, and slot 1 starts at 8 + 34 = 42 and ends
// at 70, inside the leave row's 80.
ui::Rect checkInButtonFrame(int slot) {
    return {checkInButtonX(), kCheckInButtonTop + slot * (kCheckInButtonHeight + kCheckInButtonGap),
            kCheckInButtonWidth, kCheckInButtonHeight};
}

void styleCheckInPhotoButton(ui::Button& button) {
    button.setTitle("查看照片");
    button.titleLabel()->setFont(ui::Font::system(14));
    button.setBackgroundImage(ui::Image::named("attendance_look_photo_btn_image"));
}

}  // namespace

PCheckInTableViewCell::PCheckInTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// Made and added to the content view once; later calls return the same label, so a reused cell
// does not stack up copies. The other getters work the same way.
const std::shared_ptr<ui::Label>& PCheckInTableViewCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::make<ui::Label>();
        titleLabel_->setTextAlignment(ui::TextAlignment::Left);
        titleLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& PCheckInTableViewCell::contentLabel() {
    if (!contentLabel_) {
        contentLabel_ = ui::make<ui::Label>();
        contentLabel_->setTextAlignment(ui::TextAlignment::Left);
        contentLabel_->setTextColor(ui::Color::hex("#AEA7A7"));
        contentLabel_->setFont(ui::Font::system(14));
        contentLabel_->setNumberOfLines(0);
        contentLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(contentLabel_);
    }
    return contentLabel_;
}

const std::shared_ptr<ui::Button>& PCheckInTableViewCell::rightBtn() {
    if (!rightBtn_) {
        rightBtn_ = ui::make<ui::Button>();
        rightBtn_->setBackgroundColor(ui::Color::clear());
        // The target stays the same for both uses of this button; the tag set by the fill method
        // decides what a tap does.
        rightBtn_->addTarget(selfAs(this), &PCheckInTableViewCell::rightBtnAction, ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(rightBtn_);
    }
    return rightBtn_;
}

const std::shared_ptr<ui::Button>& PCheckInTableViewCell::lookPhotoBtn() {
    if (!lookPhotoBtn_) {
        lookPhotoBtn_ = ui::make<ui::Button>();
        lookPhotoBtn_->setBackgroundColor(ui::Color::clear());
        lookPhotoBtn_->addTarget(selfAs(this), &PCheckInTableViewCell::lookPhotoBtnAction,
                                 ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(lookPhotoBtn_);
    }
    return lookPhotoBtn_;
}

// Reads the stored record, so the fill methods must set kqListDataDto before asking.
bool PCheckInTableViewCell::hasPhoto() const { return kqListDataDto && !kqListDataDto->photo.empty(); }

void PCheckInTableViewCell::placeBottomLine(double bottom) {
    if (!bottomLine_) {
        bottomLine_ = ui::make<ui::View>();
        bottomLine_->setBackgroundColor(ui::Color::rgb(188, 188, 188));
        contentView()->addSubview(bottomLine_);
    }
    // The line lies just inside the row: for a bottom of 50 it covers 49.5 to 50.
    bottomLine_->setFrame({0, bottom - 0.5, ui::Screen::main().width(), 0.5});
}

// Sets the title, the right button and the line, and leaves the reason label and second button
// alone. That works because the page gives on-time rows their own reuse identifier, so a cell
// filled as leave is not handed back here.
void PCheckInTableViewCell::creatPCheckInTableViewCellLookPhotoItem(std::shared_ptr<KqListDataModelDTO> record) {
    kqListDataDto = std::move(record);
    auto& title = *titleLabel();
    title.setFrame({kCheckInMargin, (kOnTimeHeight - kCheckInTitleHeight) / 2, 200, kCheckInTitleHeight});
    title.setText("按时到校");
    title.setFont(ui::Font::boldSystem(20));
    title.setTextColor(ui::Color::hex("#5E5E5E"));
    auto& button = *rightBtn();
    // Makes rightBtnAction treat a tap as a photo request; the leave row gives the same button the
    // cancel tag.
    button.setTag(kLookPhotoTag);
    button.setFrame({checkInButtonX(), (kOnTimeHeight - kCheckInButtonHeight) / 2, kCheckInButtonWidth,
                     kCheckInButtonHeight});
    styleCheckInPhotoButton(button);
    button.setHidden(!hasPhoto());
    placeBottomLine(kOnTimeHeight);
}

// A leave day offers to cancel only with canEdit "0"; its photo only with canEdit "0" or "1" (any other
// canEdit hides both). An absent day offers its photo alone.
void PCheckInTableViewCell::creatPCheckInTableViewCellLeaveItem(std::shared_ptr<KqListDataModelDTO> record) {
    kqListDataDto = std::move(record);
    // A null record, or a state other than leave, is shown as absent, so the caller must keep
    // on-time records away from this method.
    const bool leave = kqListDataDto && attendanceStateForCode(kqListDataDto->state) == AttendanceState::Leave;
    const std::string canEdit = kqListDataDto ? kqListDataDto->canEdit : std::string();

    auto& title = *titleLabel();
    // At a screen width of 375 the title is 280 - 30 = 250 wide and ends at 265, 15 short of the
    // buttons.
    title.setFrame({kCheckInMargin, kCheckInButtonTop, checkInButtonX() - 2 * kCheckInMargin, kCheckInTitleHeight});
    title.setText(leave ? "请假" : "缺勤");
    title.setFont(ui::Font::boldSystem(20));
    title.setTextColor(ui::Color::hex("#F19149"));

    auto& reason = *contentLabel();
    // Fills what is left below the title: that ends at 8 + 30 = 38, so the reason is 80 - 38 - 8 =
    // 34 high.
    reason.setFrame({kCheckInMargin, title.frame().maxY(), checkInButtonX() - 2 * kCheckInMargin,
                     kLeaveHeight - title.frame().maxY() - kCheckInButtonTop});
    reason.setText(leave && kqListDataDto ? kqListDataDto->reason : std::string());
    reason.setHidden(!leave);

    auto& cancel = *rightBtn();
    cancel.setTag(kCancelLeaveTag);
    cancel.setTitle("取消请假");
    cancel.setTitleColor(ui::Color::hex("#003265"));
    cancel.titleLabel()->setFont(ui::Font::system(14));
    // Removes the photo picture that the on-time fill puts on this same button.
    cancel.setBackgroundImage(nullptr);
    const bool offersCancel = leave && canEdit == "0";
    cancel.setHidden(!offersCancel);
    cancel.setFrame(checkInButtonFrame(0));

    auto& photo = *lookPhotoBtn();
    styleCheckInPhotoButton(photo);
    // For an absent day canEdit is not looked at; the photo alone decides.
    const bool offersPhoto = hasPhoto() && (!leave || canEdit == "0" || canEdit == "1");
    photo.setHidden(!offersPhoto);
    // Without a cancel offer the photo button moves up into the first slot, so no gap is left
    // above it.
    photo.setFrame(checkInButtonFrame(offersCancel ? 1 : 0));
    placeBottomLine(kLeaveHeight);
}

// The buttons are hidden when there is no photo, but the record is checked again at the tap, and
// an empty one is answered with a notice instead of reaching the page.
void PCheckInTableViewCell::showPhotoOrSayThereIsNone(ui::Control& sender) {
    if (!hasPhoto()) {
        ui::make<ui::AlertView>("提示", "今天没有照片可以查看", std::string("确定"), std::vector<std::string>{})
            ->show();
        return;
    }
    if (const auto listener = delegate.lock()) {
        listener->lookPhotoPCheckInTableViewCellDelegate(sender);
    }
}

void PCheckInTableViewCell::rightBtnAction(ui::Control& sender) {
    // The photo tag is the one tested; a tap with another tag is passed on as a cancel.
    if (sender.tag() == kLookPhotoTag) {
        showPhotoOrSayThereIsNone(sender);
        return;
    }
    if (const auto listener = delegate.lock()) {
        listener->cancelLeavePCheckInTableViewCellDelegate(sender);
    }
}

// This button carries no tag of its own and asks for the photo whatever the row.
void PCheckInTableViewCell::lookPhotoBtnAction(ui::Control& sender) { showPhotoOrSayThereIsNone(sender); }

}  // namespace lumesca
