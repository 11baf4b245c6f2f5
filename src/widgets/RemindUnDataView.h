#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace lumesca {

// A one-line remark centred in the view, for a screen with nothing to show.
class RemindUnDataView : public ui::View {
  public:
    static constexpr double kLabelHeight = 40;

    // The remark across the view's middle.
    static std::shared_ptr<RemindUnDataView> initWithFrame_remindStr(ui::Rect frame, const std::string& text);

    using ui::View::View;

    // Centred black text of 18 points; made on first use.
    const std::shared_ptr<ui::Label>& remindLabel();
    // A text kept for the view's owner; the view does not fill it or show it.
    const std::string& remindStr() const { return remindStr_; }
    void setRemindStr(std::string text) { remindStr_ = std::move(text); }

  private:
    std::shared_ptr<ui::Label> remindLabel_;
    std::string remindStr_;
};

}  // namespace lumesca
