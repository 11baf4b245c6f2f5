/*
 * Supplies the building blocks of a reusable message row: card heights, subviews made on first
 * use, and the button handlers. Call, reply and share taps are passed to the weakly held delegate,
 * the first two with indexPath and share with the id from listdto, so both members must match the
 * row being shown whenever the cell is refilled. Cancelling a timed send is different: the cell
 * asks for confirmation and sends the request itself, keeping the message id in between.
 */
#include "homeschool/HomeworkListTableViewCell.h"

#include "api/HttpConnctionManager.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

constexpr const char* kListCellGrey = "#AEA7A7";
constexpr const char* kListCellCardBorder = "#A8A8A8";

}  // namespace

HomeworkListTableViewCell::HomeworkListTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// The width is cut to a whole number before measuring, so 300.7 left after the inset is measured
// as 300. Absent content is measured as empty text.
double HomeworkListTableViewCell::cardContentHeight(const std::optional<std::string>& messageContent) {
    const auto width = static_cast<std::int32_t>(ui::Screen::main().width() - kCardContentInset);
    const std::string_view text = messageContent ? std::string_view(*messageContent) : std::string_view();
    return FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(kCardContentFontSize), width)
        .height;
}

// Measures on every call; the record form below reuses the height stored in the record.
double HomeworkListTableViewCell::cardHeightForContent(const std::optional<std::string>& messageContent) {
    return cardContentHeight(messageContent) + kCardExtraHeight;
}

double HomeworkListTableViewCell::cardContentHeight(const HomeworkListOutboxListDTO& record) {
    const double width = ui::Screen::main().width();
    const std::string_view text =
        record.messageContent ? std::string_view(*record.messageContent) : std::string_view();
    const auto& cached = record.measuredContent;
    // The full screen width serves as the cache key because the text width is derived from it. A
    // row measured at width 375 returns its stored height until its text changes or the width
    // becomes, say, 667. The empty check must come first, as the other two tests read the stored
    // value, and after this block a value is present for the return.
    if (!cached || cached->width != width || cached->text != text) {
        record.measuredContent = HomeworkListOutboxListDTO::MeasuredContent{
            std::string(text), width, cardContentHeight(record.messageContent)};
    }
    return record.measuredContent->height;
}

double HomeworkListTableViewCell::cardHeightForRecord(const HomeworkListOutboxListDTO& record) {
    return cardContentHeight(record) + kCardExtraHeight;
}

bool HomeworkListTableViewCell::isTeacher() {
    // The role is asked for once per cell and kept, so later calls do not go back to
    // LoginUserUtil.
    if (!isTeacher_) {
        isTeacher_ = LoginUserUtil::isTeacher();
    }
    return *isTeacher_;
}

bool HomeworkListTableViewCell::latticeIsOpen() {
    // Read anew on each call, unlike the role above. No status at all counts as not open, as does
    // any value that does not convert to 1.
    const auto status = LoginUserUtil::LatticeStatus();
    return status && os::defaults::integerOf(*status) == 1;
}

std::shared_ptr<ADTIMContacter> HomeworkListTableViewCell::senderContact(
    const HomeworkListOutboxListDTO& record) {
    // Must stay the same key as senderContactOf in the list controller; otherwise the row and its
    // call and chat buttons could disagree about who the sender is.
    return sqliteADO::queryChaterWithUserId("1034_" + record.sendUserId.value_or(std::string()));
}

// ---- Subviews ----

std::shared_ptr<ui::Label> HomeworkListTableViewCell::makeLabel(ui::Rect frame, double fontSize, bool grey) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    if (grey) {
        label->setTextColor(ui::Color::hex(kListCellGrey));
    }
    // The label joins the row as soon as it is made, so the first call of a getter has a visible
    // side effect. Getters that pass an empty frame leave the placing to whoever fills the row.
    contentView()->addSubview(label);
    return label;
}

// This getter and the ones below build their view on the first call and return the same one
// afterwards. A reused cell therefore still holds the previous row's texts and frames until they
// are overwritten.
const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeworkTittle() {
    if (!homeworkTittle_) {
        homeworkTittle_ = makeLabel({10, 10, 200, 20}, 16, false);
    }
    return homeworkTittle_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeworkContent() {
    if (!homeworkContent_) {
        // Reading the title's frame creates the title if it is not there yet. From its initial
        // frame, top 10 and height 20, maxY is 30 and this label starts at 40; moving the title
        // later does not move it.
        homeworkContent_ = makeLabel({10, homeworkTittle()->frame().maxY() + 10, 300, 20}, 14, true);
    }
    return homeworkContent_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeworkListDate() {
    if (!homeworkListDate_) {
        homeworkListDate_ = makeLabel({}, 14, true);
        homeworkListDate_->setTextAlignment(ui::TextAlignment::Right);
    }
    return homeworkListDate_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeworkSenTime() {
    if (!homeworkSenTime_) {
        homeworkSenTime_ = makeLabel({}, 14, true);
        homeworkSenTime_->setTextAlignment(ui::TextAlignment::Right);
    }
    return homeworkSenTime_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeworkContentTextView() {
    if (!homeworkContentTextView_) {
        // The same font size that cardContentHeight measures with. If the two differed, the
        // computed card height would no longer fit the text, and the same goes for the unlimited
        // line count set below.
        homeworkContentTextView_ = makeLabel({}, kCardContentFontSize, false);
        homeworkContentTextView_->setNumberOfLines(0);
    }
    return homeworkContentTextView_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::homeAndSchoolTypeLabel() {
    if (!homeAndSchoolTypeLabel_) {
        homeAndSchoolTypeLabel_ = makeLabel({}, 16, false);
        homeAndSchoolTypeLabel_->setFont(ui::Font::boldSystem(16));
    }
    return homeAndSchoolTypeLabel_;
}

const std::shared_ptr<ui::Label>& HomeworkListTableViewCell::viewAllContentLabel() {
    if (!viewAllContentLabel_) {
        viewAllContentLabel_ = makeLabel({}, 14, false);
        viewAllContentLabel_->setFont(ui::Font::boldSystem(14));
        viewAllContentLabel_->setTextColor(ui::Color::rgb(53, 195, 169));
    }
    return viewAllContentLabel_;
}

// Subviews added later lie on top, so this opaque white card has to be asked for before the views
// meant to appear over it.
const std::shared_ptr<ui::View>& HomeworkListTableViewCell::homeAndSchoolBackgroundView() {
    if (!homeAndSchoolBackgroundView_) {
        homeAndSchoolBackgroundView_ = ui::make<ui::View>();
        homeAndSchoolBackgroundView_->setBackgroundColor(ui::Color::white());
        homeAndSchoolBackgroundView_->setBorderWidth(1);
        homeAndSchoolBackgroundView_->setBorderColor(ui::Color::hex(kListCellCardBorder));
        homeAndSchoolBackgroundView_->setCornerRadius(3);
        homeAndSchoolBackgroundView_->setUserInteractionEnabled(true);
        contentView()->addSubview(homeAndSchoolBackgroundView_);
    }
    return homeAndSchoolBackgroundView_;
}

const std::shared_ptr<ui::ImageView>& HomeworkListTableViewCell::line() {
    if (!line_) {
        line_ = ui::make<ui::ImageView>();
        line_->setBackgroundColor(ui::Color::rgb(188, 188, 188));
        contentView()->addSubview(line_);
    }
    return line_;
}

const std::shared_ptr<ui::Button>& HomeworkListTableViewCell::callPhoneBtn() {
    if (!callPhoneBtn_) {
        callPhoneBtn_ = ui::make<ui::Button>();
        callPhoneBtn_->setImage(ui::Image::named("contact_tel"));
        callPhoneBtn_->setAccessibilityLabel(kCallName);
        callPhoneBtn_->titleLabel()->setFont(ui::Font::system(14));
        callPhoneBtn_->setTitleColor(ui::Color::black());
        callPhoneBtn_->addTarget(selfAs(this), &HomeworkListTableViewCell::callPhoneBtnAction,
                                 ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(callPhoneBtn_);
    }
    return callPhoneBtn_;
}

// Scrolling fills the same few rows again and again: their buttons stay, so only their place changes and a
// title is not measured anew for every row.
const std::shared_ptr<ui::Button>& HomeworkListTableViewCell::placeCancelButton(ui::Rect frame,
                                                                                double fontSize) {
    // Title, colour and target are set once, while font and frame follow each call. Unlike
    // callPhoneBtn, the button is not added to any view here; the caller does that with the
    // returned button.
    if (!cancleBtn_) {
        cancleBtn_ = ui::make<ui::Button>();
        cancleBtn_->setTitle(std::string(kCancelTitle));
        cancleBtn_->setTitleColor(ui::Color::rgb(53, 195, 169));
        cancleBtn_->addTarget(selfAs(this), &HomeworkListTableViewCell::cancleBtnClicked,
                              ui::ControlEvent::TouchUpInside);
    }
    cancleBtn_->titleLabel()->setFont(ui::Font::system(fontSize));
    cancleBtn_->setFrame(frame);
    return cancleBtn_;
}

void HomeworkListTableViewCell::dropCancelButton() {
    // Forgetting the button as well as detaching it means the next placeCancelButton builds a new
    // one. Without a button this does nothing.
    if (cancleBtn_) {
        cancleBtn_->removeFromSuperview();
        cancleBtn_.reset();
    }
}

// ---- Actions ----

void HomeworkListTableViewCell::shareBtnClick(ui::Control&) {
    // The lock keeps the list alive during the call; if the list is gone or no record is set, the
    // tap does nothing. A record without an id reports the empty text.
    if (const auto listener = delegate.lock(); listener && listdto) {
        listener->shareBtnClickWithMessageID(listdto->dataMarkId.value_or(std::string()));
    }
}

void HomeworkListTableViewCell::callPhoneBtnAction(ui::Control& sender) {
    if (const auto listener = delegate.lock()) {
        // The list picks the record by this path's section, so a path left over from an earlier
        // row would call the wrong sender.
        listener->callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(sender, indexPath);
    }
}

void HomeworkListTableViewCell::replayBtnAction(ui::Control& sender) {
    if (const auto listener = delegate.lock()) {
        listener->replayBtnActionHomeworkListTableViewCellDelegate_indexPath(sender, indexPath);
    }
}

void HomeworkListTableViewCell::cancleBtnClicked(ui::Control&) {
    if (!listdto) {
        return;
    }
    // Copied at the tap because the cell may be refilled with another message while the question
    // is open; reading listdto at the answer could cancel the wrong one.
    cancelMessageId_ = listdto->dataMarkId.value_or(std::string());
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "温馨提示", "确定要取消定时发送吗?", "点错了", std::string(kCancelTitle));
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void HomeworkListTableViewCell::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Emptied whatever the answer, so one tap leads to at most one request. Only index 1, the
    // confirming button, goes on.
    const std::optional<std::string> messageId = std::exchange(cancelMessageId_, std::nullopt);
    if (index != 1 || !messageId) {
        return;
    }
    // The answer is the message's, not this row's: HomeSchoolMessageChanges announces it and every list that
    // shows the message asks again, even once this row has left the screen.
    HttpConnctionManager::sharedInstance().cancleTimingSendWith_successedBlock_failedBolck(
        *messageId, [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
}

}  // namespace lumesca
