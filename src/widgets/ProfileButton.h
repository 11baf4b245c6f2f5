#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"

namespace lumesca {

class ProfileButton;

class ProfileButtonDelegate {
  public:
    virtual ~ProfileButtonDelegate() = default;
    virtual void profileBtnRecvNotific(ProfileButton& button) = 0;
    virtual void deleteVideoBtnActionProfileButtonDelegate(ui::Button& badge) = 0;
};

// A button that stands for a user and carries free payload values, with an optional delete badge over its
// top-right corner. It passes the "ProfileButtonNotific" notification of any other sender on to its
// delegate.
class ProfileButton : public ui::Button {
  public:
    static constexpr const char* kNotificationName = "ProfileButtonNotific";
    static constexpr double kBadgeSide = 20;

    using Button::Button;
    ~ProfileButton() override;

    std::string userid;
    std::string property1;
    std::string property2;
    std::string property3;
    std::any wildProperty;
    std::any wildProperty2;
    std::int64_t intProperty1 = 0;
    std::int64_t intProperty2 = 0;
    // The name of an operation the owner means to call.
    std::string function;

    const std::shared_ptr<ProfileButtonDelegate>& delegate() const { return delegate_; }
    // Keeps the delegate and listens for the notification once more (each call adds a listener).
    void setDelegate(std::shared_ptr<ProfileButtonDelegate> delegate);
    void sendMsgToDelegate(const os::Notification& notification);

    bool isShowDeleteVideoBtn() const { return showDeleteVideoBtn_; }
    void setIsShowDeleteVideoBtn(bool show);
    const std::shared_ptr<ui::Button>& deleteVideoBtn();
    // The badge pressed: the delegate hears it, then the button takes itself away.
    void deleteVideoBtnAction(ui::Button& badge);

  private:
    std::shared_ptr<ProfileButtonDelegate> delegate_;
    bool showDeleteVideoBtn_ = false;
    std::shared_ptr<ui::Button> deleteVideoBtn_;
};

}  // namespace lumesca
