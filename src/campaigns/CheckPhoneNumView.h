#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace os {
class Timer;
}

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class CheckPhoneNumDelegate;

// The shake page's phone check for prizes: a notice addressed to the user, the home-network warning, a box
// with the phone and code fields, a get-code button with a 90-second countdown and a confirm button. It
// asks the server for the user's phone number when made and tells its delegate when the server accepted a
// code. Tips show in the panel itself. Main thread only.
class CheckPhoneNumView : public ui::View, public ui::TextFieldDelegate {
  public:
    static constexpr std::int32_t kCountdownSeconds = 90;
    static constexpr const char* kSendFailed = "获取验证码失败，请稍后再试";
    static constexpr const char* kVerifyFailed = "验证失败";
    static constexpr const char* kNoticeFormat =
        "尊敬的{}:\r\n\t您正在参加摇红包活动，为便于活动奖品（流量/话费/"
        "即时性奖品等）顺利发放，请先验证您的号码，"
        "手机号码验证后，如参与活动获得奖品，奖品将发放至您验证后的手机号码上。";

    // initWithFrame
    explicit CheckPhoneNumView(ui::Rect frame);
    ~CheckPhoneNumView() override;
    void init() override;

    std::weak_ptr<CheckPhoneNumDelegate> delegate;

    // The room below the box, which the shake page weighs against the keyboard's height.
    double inputHeight() const { return inputHeight_; }
    std::int32_t timetick() const { return timetick_; }
    const std::shared_ptr<ui::TextField>& txtPhoneNum() const { return txtPhoneNum_; }
    const std::shared_ptr<ui::TextField>& txtCheckCode() const { return txtCheckCode_; }
    const std::shared_ptr<ui::Button>& btnGetCode() const { return btnGetCode_; }
    const std::shared_ptr<ui::Button>& btnConfirm() const { return btnConfirm_; }
    const std::shared_ptr<ui::Label>& notice() const { return notice_; }
    const std::shared_ptr<os::Timer>& timer() const { return timer_; }

    void getCodeClicked(ui::Control& sender);
    void confirmClicked(ui::Control& sender);

    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;

  private:
    void buildNotice();
    void buildBox(double top);
    void fillPhoneFromServer();
    void startCountdown();
    void countdownTick();
    void showTip(const std::string& text);

    std::int32_t timetick_ = 0;
    double inputHeight_ = 0;
    std::shared_ptr<ui::Label> notice_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::View> inputView_;
    std::shared_ptr<ui::TextField> txtPhoneNum_;
    std::shared_ptr<ui::TextField> txtCheckCode_;
    std::shared_ptr<ui::Button> btnGetCode_;
    std::shared_ptr<ui::Button> btnConfirm_;
    std::shared_ptr<os::Timer> timer_;
    // Once the user has edited the number, it is theirs: the stored number no longer replaces it.
    bool phoneEdited_ = false;
};

}  // namespace lumesca
