#pragma once

#include <memory>
#include <string>

#include "homeschool/NotificationTableViewCellDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class HomeworkListOutboxListDTO;
class LatestOneMessageDTO;

// A home page row in one of three layouts, chosen per row by the fill operation called: today's homework
// card (attendance icon with an optional reminder dot beside the latest homework's date and text), a compact
// notice row (sender and text), or the topic of the day.
class NotificationTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kNoHomework = "老师没有布置作业";
    static constexpr const char* kTodayTopic = "今日话题:学校应不应该开放健身器材";
    static constexpr std::size_t kDateLength = 10;

    explicit NotificationTableViewCell(std::string reuseIdentifier = {});

    // Today's homework card; `showAttendanceSign` shows the red dot. The date is the first ten characters
    // of `sendTime` (all of a shorter one); a record without one leaves no earlier row's date behind.
    void creatHomeViewWorkCellItem_showAttendanceSign(const LatestOneMessageDTO& record, bool showAttendanceSign);
    void creatNotificationTableViewCellItem(const HomeworkListOutboxListDTO& record);
    void creatTodayTopicCellItem();
    void homeworkOneHundredBtnAction(ui::Control& button);

    const std::shared_ptr<ui::View>& homeworkBackgroundView();
    const std::shared_ptr<ui::Label>& teacherName();
    const std::shared_ptr<ui::Label>& notificationContent();
    const std::shared_ptr<ui::Label>& sendTime();
    const std::shared_ptr<ui::ImageView>& homeworkOneHundredImage();
    const std::shared_ptr<ui::ImageView>& attendanceRemindSignImage();
    const std::shared_ptr<ui::ImageView>& todayHomeworkImage();
    const std::shared_ptr<ui::Button>& homeworkOneHundredBtn();

    std::weak_ptr<NotificationTableViewCellDelegate> delegate;

  private:
    std::shared_ptr<ui::View> homeworkBackgroundView_;
    std::shared_ptr<ui::Label> teacherName_;
    std::shared_ptr<ui::Label> notificationContent_;
    std::shared_ptr<ui::Label> sendTime_;
    std::shared_ptr<ui::ImageView> homeworkOneHundredImage_;
    std::shared_ptr<ui::ImageView> attendanceRemindSignImage_;
    std::shared_ptr<ui::ImageView> todayHomeworkImage_;
    std::shared_ptr<ui::Button> homeworkOneHundredBtn_;
};

}  // namespace lumesca
