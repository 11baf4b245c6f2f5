#pragma once

#include <memory>

#include "chat/MessageRowCell.h"

namespace ui {
class BadgeView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class MessageCellModel;

// A row of the message tab, 75 points high: icon with a count badge on its upper right corner, title, a
// second line (school and class of a class row, otherwise the preview or slogan with emoticons drawn),
// and the time text on the right. Main thread only.
class MessageTableViewCell : public MessageRowCell {
  public:
    static constexpr double kRowHeight = 75;
    static constexpr const char* kReuseIdentifier = "ChatHis";

    explicit MessageTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    void setValueData(const MessageCellModel& model);

    const std::shared_ptr<ClassIconImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& preview() const { return preview_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::BadgeView>& badge() const { return badge_; }

  private:
    std::shared_ptr<ClassIconImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<labelInHomeworkCell> preview_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::BadgeView> badge_;
};

}  // namespace lumesca
