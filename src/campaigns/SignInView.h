#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The daily sign-in bar the home tabs lay above their tab bar: an icon, a title and a tips line, the
// "去签到" button and a close button. Either button records the sign-in day of the current user (so no bar
// comes up again that day) and takes the bar away; the go button also runs `goBlock` first. The bar takes
// itself away, recording nothing, on "EVENT_REMOVESIGNIN_NOTIFICATION", which it hears for as long as it
// lives. Main thread only.
class SignInView : public ui::View {
  public:
    static constexpr const char* kGoTitle = "去签到";

    static std::shared_ptr<SignInView> initWithFrame_title_tips(ui::Rect frame, const std::string& title,
                                                                const std::string& tips);

    explicit SignInView(ui::Rect frame);
    void init() override;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& tips() const { return tips_; }
    void setTips(const std::string& tips);
    void setGoBlock(std::function<void()> block) { goBlock_ = std::move(block); }

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::Button>& goButton() const { return goButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    void layoutSubviews() override;

  private:
    void goAction(ui::Control& sender);
    void closeAction(ui::Control& sender);

    std::string title_;
    std::string tips_;
    std::function<void()> goBlock_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::Button> goButton_;
    std::shared_ptr<ui::Button> closeButton_;
    os::ObserverToken removeObserver_;
};

}  // namespace lumesca
