#pragma once

#include <memory>

#include "platform/os/Clock.h"
#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace sdk {

// One day of the month calendar: the day number, an optional subtitle and picture, a background shape for
// today and the selection, and an event dot. The calendar fills and colours it; subclasses of the calendar
// may add views and change the look (CalendarView::willDisplayCell).
class CalendarCell : public ui::Control {
  public:
    using Control::Control;
    void init() override;

    os::Seconds date() const { return date_; }
    // A day of the previous or next month, shown to fill the grid.
    bool isPlaceholder() const { return placeholder_; }
    bool isToday() const { return today_; }
    bool isWeekend() const { return weekend_; }
    bool hasSubtitle() const;

    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return image_; }
    // The filled (or framed) shape behind the number: a circle or the whole cell.
    const std::shared_ptr<ui::View>& backgroundLayer() const { return background_; }
    const std::shared_ptr<ui::View>& eventIndicator() const { return event_; }

    bool fillsWholeCell() const { return wholeCell_; }
    void setFillsWholeCell(bool whole);

    void layoutSubviews() override;
    std::string displayedText() const override;

  private:
    friend class CalendarView;
    void setDay(os::Seconds date, bool placeholder, bool today, bool weekend);

    os::Seconds date_ = 0;
    bool placeholder_ = false;
    bool today_ = false;
    bool weekend_ = false;
    bool wholeCell_ = false;
    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ui::View> event_;
};

}  // namespace sdk
