#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// What the prize and no-prize views share: the title, the picture panel (the opened envelope with the
// amount and kind written over it, the close button at its top right, a rule under it) and the counters
// button. Closing tells the view's own delegate. Main thread only.
class YaoyiyaoResultBase : public ui::View {
  public:
    struct Layout {
        ui::Rect title;
        double titleFont = 26;
        ui::Rect panel;
        ui::Rect picture;  // inside the panel
        double closeSide = 20;
        double resultHeight = 50;
        double descriptionHeight = 30;
        double ruleGap = 10;
        double countersFont = 20;
    };
    static constexpr const char* kBackground = "#f8e6ce";

    void closeView(ui::Control& sender);

    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::View>& viewMainResult() const { return viewMainResult_; }
    const std::shared_ptr<ui::Label>& labResult() const { return labResult_; }
    const std::shared_ptr<ui::Label>& labDescription() const { return labDescription_; }
    const std::shared_ptr<ui::Button>& btnLeftNum() const { return btnLeftNum_; }
    const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }

  protected:
    explicit YaoyiyaoResultBase(ui::Rect frame) : ui::View(frame) {}
    // Makes the parts; the counters button is left without a frame.
    void buildParts(const Layout& layout);
    // Shows the amount over the picture in white 30 points, and the kind under it.
    void showPrize(const std::string& amountText, const std::string& kindText);
    virtual void tellClosed() = 0;

    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::View> viewMainResult_;
    std::shared_ptr<ui::Label> labResult_;
    std::shared_ptr<ui::Label> labDescription_;
    std::shared_ptr<ui::Button> btnLeftNum_;
    std::shared_ptr<ui::Button> btnClose_;
};

}  // namespace lumesca
