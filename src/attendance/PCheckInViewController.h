#pragma once

#include <memory>
#include <optional>
#include <string>

#include "attendance/CheckInDataModel.h"
#include "attendance/LCCalendarSelectorHeader.h"
#include "attendance/PCheckInTableViewCell.h"
#include "platform/os/Clock.h"
#include "platform/sdk/CalendarView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"

namespace lumesca {

class AttendanceCalendarView;

// "考勤": the selected child's attendance a month at a time: the month header, the calendar with each
// day's mark, and the chosen day's record under it. "请假" opens the leave request; a leave day can be
// cancelled. Opened by its class name. Main thread only.
class PCheckInViewController : public BaseViewController,
                               public sdk::CalendarDelegate,
                               public sdk::CalendarDataSource,
                               public LCCalendarSelectorHeaderDelegate,
                               public PCheckInTableViewCellDelegate,
                               public ui::AlertDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "考勤";
    static constexpr const char* kTransportFailureTip = "请求失败";
    static constexpr double kHeaderHeight = 40;
    static constexpr int kCancelLeaveAlertTag = 1;

    void init() override;
    void viewDidLoad() override;

    // ---- Calendar and header ----
    bool calendar_shouldSelectDate(sdk::CalendarView&, os::Seconds date) override;
    void calendar_didSelectDate(sdk::CalendarView&, os::Seconds date) override;
    void calendarCurrentMonthDidChange(sdk::CalendarView& calendar) override;
    std::optional<std::string> calendar_subtitleForDate(sdk::CalendarView&, os::Seconds date) override;
    void perviousMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& sender) override;
    void nextMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& sender) override;

    // ---- The day row ----
    void lookPhotoPCheckInTableViewCellDelegate(ui::Control& sender) override;
    void cancelLeavePCheckInTableViewCellDelegate(ui::Control& sender) override;
    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;

    // "请假".
    void settingBtnClicked() override;

    // ---- Server ----
    // Asks for the month shown; only a reply for the month still shown is applied.
    void requestThisMonthKaoQinData();
    void cancelLeaveRequest(const std::string& day);
    void parseCheckInData(const nlohmann::json& reply);

    // ---- Table ----
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }

    // A day inside the month shown; writes the month into the header.
    void setCurrrentMonth(os::Seconds month);
    os::Seconds currrentMonth() const { return currrentMonth_; }
    os::Seconds currentDate() const { return currentDate_; }
    const std::shared_ptr<CheckInDataModel>& checkInDto() const { return checkInDto_; }
    const std::shared_ptr<AttendanceCalendarView>& calendar() const { return calendar_; }
    const std::shared_ptr<LCCalendarSelectorHeader>& headView() const { return headView_; }
    const std::shared_ptr<ui::TableView>& checkInTableView() const { return checkInTableView_; }

  private:
    std::shared_ptr<KqListDataModelDTO> chosenRecord() const;
    std::string monthText(os::Seconds month) const;
    void showTip(const std::string& text);

    std::shared_ptr<AttendanceCalendarView> calendar_;
    std::shared_ptr<LCCalendarSelectorHeader> headView_;
    std::shared_ptr<ui::View> sectionHeader_;
    std::shared_ptr<ui::TableView> checkInTableView_;
    os::Seconds currrentMonth_ = 0;
    os::Seconds currentDate_ = 0;
    std::shared_ptr<CheckInDataModel> checkInDto_;
};

}  // namespace lumesca
