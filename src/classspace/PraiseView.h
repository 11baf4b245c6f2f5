#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class Label;
}

namespace lumesca {

// A praise button with rounded corners and the number of praises beside its icon. No screen uses it yet.
class PraiseView : public ui::Button {
  public:
    using ui::Button::Button;
    void init() override;

    const std::string& strPraiseNum() const { return strPraiseNum_; }
    // Kept for the next refreshSize; the label keeps its text until then.
    void setStrPraiseNum(std::int64_t count);
    // 60 x 30 at the current origin, showing the kept number.
    void refreshSize();

    const std::shared_ptr<ui::Label>& praiseNumLab() const { return praiseNumLab_; }

  private:
    std::string strPraiseNum_ = "0";
    std::shared_ptr<ui::Label> praiseNumLab_;
};

// A button of a praise or comment bar: the icon a third of the way in, the title right of it.
class PraiseAndCommentsButton : public ui::Button {
  public:
    using ui::Button::Button;
    void layoutSubviews() override;
};

}  // namespace lumesca
