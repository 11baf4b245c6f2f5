#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// Hears which target the person picked in the share panel: 0 WeChat chat, 1 WeChat timeline, 2 QQ,
// 3 QZone.
class SharedViewDelegate {
  public:
    virtual ~SharedViewDelegate() = default;
    virtual void sharedClickedWithType(int type) = 0;
};

// The share panel along the bottom of a banner page: "分享: " and one button per target.
class SharedView : public ui::View {
  public:
    static constexpr int kFirstButtonTag = 1000;
    static constexpr int kTargetCount = 4;
    static constexpr double kButtonSide = 38;
    static constexpr double kButtonSpacing = 58;

    using ui::View::View;
    static std::shared_ptr<SharedView> initWithFrame(ui::Rect frame);
    void init() override;

    // Builds the background, the label and the four target buttons.
    void initialization();
    // Tells the delegate the tapped button's target (its tag less 1000).
    void shareClicked(ui::Control& sender);

    std::weak_ptr<SharedViewDelegate> delegate;
};

}  // namespace lumesca
