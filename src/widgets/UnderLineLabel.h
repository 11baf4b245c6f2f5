#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace lumesca {

// A label that can be underlined and pressed like a link: pressing shows `highlightedColor` behind the text
// and releasing inside runs the actions added with addTarget_action.
class UnderLineLabel : public ui::Label {
  public:
    static constexpr double kUnderlineWidth = 2;
    static constexpr double kCentringWidth = 200;

    using ui::Label::Label;

    void setShouldUnderline(bool shouldUnderline);
    bool shouldUnderline() const { return shouldUnderline_; }
    void addTarget_action(const void* target, ui::Control::Action action);
    // Sets the text, sizes the label to it on one line (at most 200 wide) and centres it on `center`.
    void setText_andCenter(const std::string& text, ui::Point center);

    ui::Color highlightedColor = ui::Color::clear();
    const std::shared_ptr<ui::Control>& actionView() const { return actionView_; }

    void layoutSubviews() override;
    void drawContent(ui::Canvas& canvas) const override;

  private:
    std::shared_ptr<ui::Control> actionView_;
    bool shouldUnderline_ = false;
};

}  // namespace lumesca
