#pragma once

#include <memory>
#include <string>

#include "campaigns/CampaignScreenEntry.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
class Control;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// "身份验证": the full page on which a user verifies the phone number an event's prizes go to. It shows the
// event's notice, the home-network warning, the phone and code rows, a get-code button that counts down
// 60 seconds once the server sent a code, and a confirm button; a verified number closes the page. Made by
// class name from the event pages' bridge; main thread only.
class EventVerifyViewController : public BaseViewController,
                                  public CampaignScreenEntry,
                                  public ui::TextFieldDelegate {
  public:
    static constexpr const char* kTitle = "身份验证";
    static constexpr const char* kVerified = "验证成功";
    static constexpr const char* kNetworkFailed = "网络异常";
    static constexpr std::int64_t kCountdownSeconds = 60;
    static constexpr double kCloseDelay = 0.8;

    void initWithEventType(const std::string& eventType) override;
    const std::string& eventType() const { return eventType_; }

    void viewDidLoad() override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHide(const os::Notification& notification) override;

    void getCodeClicked(ui::Control& sender);
    void confirmClicked(ui::Control& sender);
    bool shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                const std::string& replacement) override;

    const std::shared_ptr<ui::Label>& eventInfoLabel() const { return eventInfoLabel_; }
    const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<ui::TextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

  private:
    // Screens 480 and 568 points tall get the tighter layout and lift the page over the keyboard.
    static bool isShortScreen();
    void buildNotice();
    void buildBox(double top);

    std::string eventType_;
    std::shared_ptr<ui::Label> eventInfoLabel_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::View> inputView_;
    std::shared_ptr<ui::TextField> phoneTextField_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> confirmButton_;
};

}  // namespace lumesca
