#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// A tab of the bundle header: dark grey, green when selected, with an optional line along its bottom edge
// that turns green with it.
class KXGreenLineButton : public ui::Button {
  public:
    static constexpr const char* kGreen = "#01a67e";

    KXGreenLineButton(ui::Rect frame, bool needBottomLine);
    static std::shared_ptr<KXGreenLineButton> initWithFrame_needBottomLine(ui::Rect frame,
                                                                           bool needBottomLine);
    static std::shared_ptr<KXGreenLineButton> initWithFrame(ui::Rect frame) {
        return initWithFrame_needBottomLine(frame, true);
    }
    void init() override;

    std::string myId;
    const std::shared_ptr<ui::View>& line() const { return line_; }

  protected:
    void stateDidChange() override;

  private:
    bool needBottomLine_;
    std::shared_ptr<ui::View> line_;
};

}  // namespace lumesca
