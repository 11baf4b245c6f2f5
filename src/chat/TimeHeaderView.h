#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The time line above a chat message: the time between two short rules. Main thread only.
class TimeHeaderView : public ui::View {
  public:
    using ui::View::View;
    void init() override;

    // "今天HH:mm" or "昨天HH:mm" for today and yesterday, "MM-dd HH:mm" for older days. A reused header is
    // cleared first, so a text that is too short to read never shows the previous message's time.
    void setTime_isHidden(const std::string& time, bool hidden);

    const std::shared_ptr<ui::Label>& m_timeLab() const { return timeLab_; }
    const std::shared_ptr<ui::ImageView>& leftLine() const { return leftLine_; }
    const std::shared_ptr<ui::ImageView>& rightLine() const { return rightLine_; }

  private:
    std::shared_ptr<ui::ImageView> leftLine_;
    std::shared_ptr<ui::Label> timeLab_;
    std::shared_ptr<ui::ImageView> rightLine_;
};

}  // namespace lumesca
