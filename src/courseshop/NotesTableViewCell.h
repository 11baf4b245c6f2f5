#pragma once

#include <memory>

#include "courseshop/MyBagRecords.h"
#include "courseshop/MybagCellBase.h"

namespace ui {
class Label;
}

namespace lumesca {

class labelInHomeworkCell;

// A note: its text with emoji pictures, the video it belongs to, when it was written, and a "视频播放" badge
// that takes no touches.
class NotesTableViewCell : public MybagCellBase {
  public:
    static constexpr const char* kReuseIdentifier = "NotesTableViewCell";
    static constexpr double kHeight = 140;

    NotesTableViewCell() : MybagCellBase(kReuseIdentifier) {}
    void init() override;
    void setContent_withIndexPath(const NotesModel& note, const ui::IndexPath& indexPath);

    const std::shared_ptr<labelInHomeworkCell>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<ui::Label>& videoLabel() const { return videoLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }

  private:
    std::shared_ptr<labelInHomeworkCell> noteLabel_;
    std::shared_ptr<ui::Label> videoLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
};

}  // namespace lumesca
