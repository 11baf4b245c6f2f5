#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// "意见反馈": up to 240 characters (UTF-16 units) of feedback with a remaining-characters counter, sent
// with "sendMachineRecord". The prompt is the box's initial text and goes when editing begins. An edit that
// would pass the limit puts in at the cursor as many whole characters as still fit, in place of the
// selection. Main thread only.
class FeedbackViewController : public BaseViewController, public ui::TextViewDelegate {
  public:
    static constexpr const char* kTitle = "意见反馈";
    static constexpr const char* kPrompt =
        "欢迎您提出宝贵的意见和建议,您留下的每个字都将用来改善我们的软件和服务";
    static constexpr std::size_t kLimit = 240;
    static constexpr double kLeaveDelay = 1.0;

    void viewDidLoad() override;

    void sendBtnClicked(ui::Control& sender);
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    const std::shared_ptr<ui::TextView>& input() const { return input_; }
    const std::shared_ptr<ui::Label>& numTipLab() const { return numTipLab_; }

  private:
    void showCounter(std::size_t length);
    void showTip(const std::string& text);

    std::shared_ptr<ui::View> inputBg_;
    std::shared_ptr<ui::TextView> input_;
    std::shared_ptr<ui::Label> numTipLab_;
};

}  // namespace lumesca
