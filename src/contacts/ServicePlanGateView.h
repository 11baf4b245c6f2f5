#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
class WebView;
}  // namespace ui

namespace lumesca {

class BaseViewController;

// The white gate that covers a screen meant for service-plan subscribers when a visitor or a
// self-registered user opens it: what the function is for, and two active lines, one that starts ordering
// the plan ("isOtherNet" decides between the SMS order tip and the self-service opening) and one that shows
// the plan's explanation page in a popup. The gate lies over the screen's view below the top bar; its host
// shows the waiting spinner and pushes the order screens. Main thread only.
class ServicePlanGateView : public ui::View {
  public:
    static constexpr const char* kTitleLine = "本功能仅限Lumesca套餐订购用户使用";
    static constexpr const char* kOptionsLine = "您可以：\n\n1、使用Lumesca用户帐号登录使用；";
    static constexpr const char* kOrderLine = "2、立即开通Lumesca套餐服务>>；";
    static constexpr const char* kExplanationLine = "3、查看《Lumesca套餐开通说明》。";

    // Made over the host's whole screen below the 64-point top bar, and added to the host's view.
    static std::shared_ptr<ServicePlanGateView> showOver(const std::shared_ptr<BaseViewController>& host);

    explicit ServicePlanGateView(ui::Rect frame);
    void init() override;

    // The order line: asks the server whether the login account is on another network, then pushes
    // "TipViewController" (−1) or "NewOrderViewController".
    void tipLabel1Tap();
    // The explanation line: the popup over the host's view.
    void tipLabel2Tap();

    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel1() const { return tipLabel1_; }
    const std::shared_ptr<ui::Label>& orderLabel() const { return orderLabel_; }
    const std::shared_ptr<ui::Label>& explanationLabel() const { return explanationLabel_; }

  private:
    std::weak_ptr<BaseViewController> host_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Label> tipLabel1_;
    std::shared_ptr<ui::Label> orderLabel_;
    std::shared_ptr<ui::Label> explanationLabel_;
};

}  // namespace lumesca
