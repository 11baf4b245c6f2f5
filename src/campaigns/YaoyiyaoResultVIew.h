#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class YaoyiyaoResulDelegate;

// The no-prize view of the shake page: "下次继续努力哦~", the envelope reading "很遗憾，没摇到红包!", a close
// button and the counters button. It also knows a prize layout of its own, which the shake page does not
// use. It sends no request of its own. Main thread only.
class YaoyiyaoResultVIew : public ui::View {
  public:
    static constexpr const char* kBackground = "#f8e6ce";
    static constexpr const char* kNoPrizeTitle = "下次继续努力哦~";
    static constexpr const char* kNoPrizeResult = "很遗憾，";
    static constexpr const char* kNoPrizeDescription = "没摇到红包!";
    static constexpr const char* kTitleLead = "恭喜您摇到";

    explicit YaoyiyaoResultVIew(ui::Rect frame);
    void init() override;

    // The shakes-left figure is not shown: the counters button reads the campaign state itself.
    void setResultFail(std::int64_t shakesLeft);
    void setResultSuc_winPrice_Type(std::int64_t shakesLeft, std::int64_t amount, std::int64_t kind);
    void closeView(ui::Control& sender);

    std::weak_ptr<YaoyiyaoResulDelegate> delegate;

    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::View>& viewMainResult() const { return viewMainResult_; }
    const std::shared_ptr<ui::Label>& labResult() const { return labResult_; }
    const std::shared_ptr<ui::Label>& labDescription() const { return labDescription_; }
    const std::shared_ptr<ui::Button>& btnLeftNum() const { return btnLeftNum_; }
    const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }

  private:
    // Puts the title at `left`, fitted to `width`, and the panel and counters button under it.
    void placeUnderTitle(double left, double width);

    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::View> viewMainResult_;
    std::shared_ptr<ui::Label> labResult_;
    std::shared_ptr<ui::Label> labDescription_;
    std::shared_ptr<ui::Button> btnLeftNum_;
    std::shared_ptr<ui::Button> btnClose_;
};

}  // namespace lumesca
