/*
 * Runs a parent's attendance page: a month header and calendar sit in the table's section header,
 * with one row below for the chosen day. A month change sets currrentMonth_ and requests that
 * month; a good reply replaces checkInDto_, whose day map feeds both the calendar marks and the
 * row. Choosing a day changes currentDate_ and reloads the row. Cancelling a leave goes from row
 * to alert to server, and the month is requested again when the change is announced. Replies hold
 * the page weakly, so one arriving after it has gone is ignored.
 */
#include "attendance/PCheckInViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "attendance/AttendanceCalendarView.h"
#include "attendance/AttendanceLeaves.h"
#include "attendance/AttendanceState.h"
#include "attendance/ParentLeaveViewController.h"
#include "foundation/DateExtensions.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/os/Device.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/DetailImageViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(PCheckInViewController)

namespace {

// The calendar's height counted in column widths: with columns of 53 it is 53 * 5.5 = 291.5 high.
constexpr double kCheckInCalendarRows = 5.5;

// Read afresh at each call, so requests and announcements go by the child chosen at that moment;
// no stored child gives the empty text.
std::string checkInChildId() {
    return os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

}  // namespace

// The model exists from the start because viewDidLoad and chosenRecord use it without a null
// check. The chosen day starts as now, so the row opens on today's record.
void PCheckInViewController::init() {
    checkInDto_ = std::make_shared<CheckInDataModel>();
    currentDate_ = os::now();
    BaseViewController::init();
}

void PCheckInViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    const auto& screen = ui::Screen::main();
    // Rounded down so that the seven columns have whole widths: 375 / 7 gives 53, the calendar is
    // 371 wide and is centred with 2 left free on either side.
    const double column = std::floor(screen.width() / 7);
    const double calendarWidth = column * 7;

    headView_ = ui::make<LCCalendarSelectorHeader>(ui::Rect{0, 0, screen.width(), kHeaderHeight});
    headView_->delegate = std::weak_ptr<LCCalendarSelectorHeaderDelegate>(selfAs(this));
    calendar_ = ui::make<AttendanceCalendarView>(
        ui::Rect{(screen.width() - calendarWidth) / 2, kHeaderHeight, calendarWidth, column * kCheckInCalendarRows});
    calendar_->setDelegate(std::weak_ptr<sdk::CalendarDelegate>(selfAs(this)));
    calendar_->setDataSource(std::weak_ptr<sdk::CalendarDataSource>(selfAs(this)));
    // The still empty map is given now; parseCheckInData swaps in the decoded one later.
    calendar_->setCalendarListDic(checkInDto_->kqListDic);
    // Built before the table gets its data source and delegate, since heightForHeader and
    // viewForHeader use this view without a null check. Its height ends at the calendar's lower
    // edge.
    sectionHeader_ = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), calendar_->frame().maxY()});
    sectionHeader_->setBackgroundColor(ui::Color::white());
    sectionHeader_->addSubview(headView_);
    sectionHeader_->addSubview(calendar_);
    // Must come before the first request, which takes its month from currrentMonth_.
    setCurrrentMonth(calendar_->currentMonth());

    checkInTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    checkInTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    checkInTableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    checkInTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(checkInTableView_);

    m_rightBtn->setTitle("请假");
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setFrame({screen.width() - 60, 27, 50, 30});

    // The calendar never reports the month it starts on, so the page asks for it once itself.
    requestThisMonthKaoQinData();
    // A leave the server took or cancelled for this child, asked here or from a page left before the
    // answer: the month shown is asked for again.
    const std::weak_ptr<PCheckInViewController> weak = selfAs(this);
    // The first function decides whether an announcement concerns this page, the second acts on
    // it. The child is compared when the announcement arrives, not when the page was loaded.
    followOwner(
        AttendanceLeaves::kLeavesChanged,
        [weak](const nlohmann::json& changed) {
            return weak.lock() && changed.value("childId", std::string()) == checkInChildId();
        },
        [weak](const nlohmann::json&) {
            if (const auto page = weak.lock()) {
                page->requestThisMonthKaoQinData();
            }
        });
}

// Serves both as the month sent to the server and as the text a reply is compared by, so the two
// always have the same form.
std::string PCheckInViewController::monthText(os::Seconds month) const {
    return DateExtensions::stringWithFormat(month, "yyyyMM");
}

// Keeps the month used for requests and the visible title in step; the title is skipped while
// there is no header yet.
void PCheckInViewController::setCurrrentMonth(os::Seconds month) {
    currrentMonth_ = month;
    if (headView_) {
        headView_->currentShowDate->setText(
            DateExtensions::stringWithFormat_locale(month, "MMMM yyyy", os::Device::current().locale()));
    }
}

void PCheckInViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Looks the record up on each call instead of keeping it, so the row follows both a new day and a
// new month model. Null when the shown month's map has no such day, for instance after moving to
// another month.
std::shared_ptr<KqListDataModelDTO> PCheckInViewController::chosenRecord() const {
    return CheckInDataModel::recordForDate(*checkInDto_->kqListDic, currentDate_);
}

// ---- Calendar and header ----

bool PCheckInViewController::calendar_shouldSelectDate(sdk::CalendarView&, os::Seconds /*date*/) { return true; }

void PCheckInViewController::calendar_didSelectDate(sdk::CalendarView&, os::Seconds date) {
    LOG_DEBUG("did select date {}", DateExtensions::stringWithFormat(date, "yyyy-MM-dd"));
    // Seconds are compared, not days. currentDate_ starts as the moment of opening, so a first tap
    // on today can count as a change and reload the same row.
    const bool changed = date != currentDate_;
    currentDate_ = date;
    if (changed) {
        checkInTableView_->reloadData();
    }
}

void PCheckInViewController::calendarCurrentMonthDidChange(sdk::CalendarView& calendar) {
    LOG_DEBUG("did change to month {}", DateExtensions::stringWithFormat(calendar.currentMonth(), "yyyy/MM"));
    // The month is set before the request, which reads it.
    setCurrrentMonth(calendar.currentMonth());
    requestThisMonthKaoQinData();
}

std::optional<std::string> PCheckInViewController::calendar_subtitleForDate(sdk::CalendarView&, os::Seconds) {
    return std::nullopt;
}

// Just moves the calendar. The title and the new request follow when the calendar reports the
// change in calendarCurrentMonthDidChange.
void PCheckInViewController::perviousMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& /*sender*/) {
    calendar_->setCurrentMonth(calendar_->days().addingMonths(currrentMonth_, -1));
}

void PCheckInViewController::nextMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& /*sender*/) {
    calendar_->setCurrentMonth(calendar_->days().addingMonths(currrentMonth_, 1));
}

// ---- Server ----

void PCheckInViewController::requestThisMonthKaoQinData() {
    showWaitingView();
    // Captured by the reply handler to recognise its own month: if 202405 is shown when the reply
    // for 202404 arrives, that reply is dropped.
    const std::string month = monthText(currrentMonth_);
    const std::weak_ptr<PCheckInViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getStudentKaoqinByMonth_classId_month_successBlock_failedBolck(
        checkInChildId(), "", month,
        [weak, month](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // Done before the month is compared, so that a dropped reply also ends the waiting
            // view its request put up.
            page->removeWaitingView();
            // A late reply for a month no longer shown must not take the shown month's marks.
            if (const std::string shown = page->monthText(page->currrentMonth_); shown != month) {
                LOG_INFO("attendance of {} dropped: {} is shown", month, shown);
                return;
            }
            if (isReplySuccess(reply)) {
                page->parseCheckInData(reply);
            } else {
                // A refusal only shows its text; the model, the marks and the row stay as they
                // were.
                page->showTip(replyRefusalText(reply));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
                page->showTip(kTransportFailureTip);
            }
        });
}

// A null reply keeps the current month. Anything else replaces it, so a reply without "data"
// empties the marks and the row.
void PCheckInViewController::parseCheckInData(const nlohmann::json& reply) {
    if (reply.is_null()) {
        return;
    }
    auto month = std::make_shared<CheckInDataModel>();
    if (reply.is_object()) {
        if (const auto data = reply.find("data"); data != reply.end()) {
            month->encodeFromDictionary(*data);
        }
    }
    // The model is replaced as a whole and the calendar gets the new map at once; otherwise the
    // marks would come from the old month while chosenRecord already reads the new one. The table
    // is reloaded last, to build its row from the new model.
    checkInDto_ = std::move(month);
    calendar_->setCalendarListDic(checkInDto_->kqListDic);
    checkInTableView_->reloadData();
}

// Takes the day as "yyyyMMdd" text, the form the day map's lookups use as well.
void PCheckInViewController::cancelLeaveRequest(const std::string& day) {
    showWaitingView();
    const std::weak_ptr<PCheckInViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().cancelQingjia_classId_date_successBlock_failedBolck(
        checkInChildId(), "", day,
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // A cancel the server took reloads the month through its owner's announcement (AttendanceLeaves).
            page->removeWaitingView();
            // The reply's text is shown whether the server took the cancel or refused it.
            page->showTip(replyTipText(reply));
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
                page->showTip(kTransportFailureTip);
            }
        });
}

// ---- The day row ----

void PCheckInViewController::lookPhotoPCheckInTableViewCellDelegate(ui::Control& /*sender*/) {
    // The record is looked up again at the tap, so a day whose record has gone since the row was
    // drawn opens nothing.
    const auto record = chosenRecord();
    const auto navigation = navigationController();
    if (!record || !navigation) {
        return;
    }
    navigation->presentViewController(
        ui::make<DetailImageViewController>(std::vector<std::string>{record->photo}), true);
}

void PCheckInViewController::cancelLeavePCheckInTableViewCellDelegate(ui::Control& /*sender*/) {
    auto alert = ui::make<ui::AlertView>("取消请假提示", "是否确认取消请假", std::string("取消"),
                                         std::vector<std::string>{"确定"});
    // The tag is how alertClickedButtonAtIndex recognises this alert; without it a confirmation
    // would be ignored.
    alert->setTag(kCancelLeaveAlertTag);
    alert->setDelegate(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
    alert->show();
}

void PCheckInViewController::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    // Both must hold: a button other than cancel, and the alert that asks about the leave. The day
    // sent is the one chosen when the alert is answered.
    if (index != alert.cancelButtonIndex() && alert.tag() == kCancelLeaveAlertTag) {
        cancelLeaveRequest(DateExtensions::stringWithFormat(currentDate_, "yyyyMMdd"));
    }
}

// Opens the page for asking leave; without a navigation controller nothing happens.
void PCheckInViewController::settingBtnClicked() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::make<ParentLeaveViewController>(), true);
    }
}

// ---- Table ----

int PCheckInViewController::numberOfRows(ui::TableView&, int /*section*/) { return 1; }

std::shared_ptr<ui::TableViewCell> PCheckInViewController::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& /*indexPath*/) {
    const auto record = chosenRecord();
    const auto state = attendanceStateForCode(record ? record->state : std::string());
    // No record and an unknown code both give a blank plain cell, matched by kEmptyHeight in
    // heightForRow.
    if (!state) {
        return ui::make<ui::TableViewCell>();
    }
    // On-time rows are reused apart from leave and absent rows, because the two fill methods set
    // different subviews and do not undo each other's.
    const char* identifier =
        *state == AttendanceState::OnTime ? PCheckInTableViewCell::kPhotoIdentifier : PCheckInTableViewCell::kLeaveIdentifier;
    auto cell = std::dynamic_pointer_cast<PCheckInTableViewCell>(tableView.dequeueReusableCell(identifier));
    if (!cell) {
        cell = ui::make<PCheckInTableViewCell>(identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // Set once when the cell is made; a reused cell still has it.
        cell->delegate = std::weak_ptr<PCheckInTableViewCellDelegate>(selfAs(this));
    }
    if (*state == AttendanceState::OnTime) {
        cell->creatPCheckInTableViewCellLookPhotoItem(record);
    } else {
        // Leave and absent share this fill, which tells them apart by the record's state.
        cell->creatPCheckInTableViewCellLeaveItem(record);
    }
    return cell;
}

// Finds the state the same way as cellForRow; the two must agree, or a row would get the height of
// another kind.
std::optional<double> PCheckInViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    const auto record = chosenRecord();
    const auto state = attendanceStateForCode(record ? record->state : std::string());
    if (!state) {
        return PCheckInTableViewCell::kEmptyHeight;
    }
    switch (*state) {
        case AttendanceState::OnTime:
            return PCheckInTableViewCell::kOnTimeHeight;
        case AttendanceState::Leave:
            return PCheckInTableViewCell::kLeaveHeight;
        case AttendanceState::Absent:
            return PCheckInTableViewCell::kAbsentHeight;
    }
    // The switch names each state, so this line is just for a value outside the enum.
    return PCheckInTableViewCell::kEmptyHeight;
}

// The header takes the full height of month title and calendar, since both scroll with the table
// as its section header.
std::optional<double> PCheckInViewController::heightForHeader(ui::TableView&, int /*section*/) {
    return sectionHeader_->frame().height();
}

std::shared_ptr<ui::View> PCheckInViewController::viewForHeader(ui::TableView&, int /*section*/) {
    // Takes the month from the calendar again whenever the table asks for the header, so the title
    // and currrentMonth_ match what the calendar shows. No request is sent from here.
    setCurrrentMonth(calendar_->currentMonth());
    return sectionHeader_;
}

}  // namespace lumesca
