#pragma once

#include <cstdint>
#include <memory>

#include "attendance/CheckInDataModel.h"
#include "platform/sdk/CalendarView.h"
#include "platform/ui/Image.h"

namespace lumesca {

// The month calendar of the attendance page: no swiping between months, no subtitles or dots, rectangular
// day cells framed by a grey grid, each day marked from the month's records and coloured by its place in
// time. Main thread only.
class AttendanceCalendarView : public sdk::CalendarView {
  public:
    using sdk::CalendarView::CalendarView;
    void init() override;

    // Keeps the map (the page's own) and draws every day again.
    void setCalendarListDic(std::shared_ptr<const KqListDictionary> days);
    const std::shared_ptr<const KqListDictionary>& calendarListDic() const { return calendarListDic_; }

    // The mark of the day starting at `date`: the record's state read through the one code table, on time
    // and absent up to today, leave on any day. None without a record.
    static ui::ImagePtr getAttendanceStateImage_date(const KqListDictionary* days, os::Seconds date);

    // Kept for the page's use; nothing reads them.
    std::int32_t attendanceState = 0;
    std::int32_t parentAttendanceState = 0;

  protected:
    std::shared_ptr<sdk::CalendarCell> makeCell() override;
    void willDisplayCell(sdk::CalendarCell& cell) override;

  private:
    std::shared_ptr<const KqListDictionary> calendarListDic_;
};

}  // namespace lumesca
