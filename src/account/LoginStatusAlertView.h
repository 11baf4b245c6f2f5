#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Control;
}

namespace lumesca {

// The review notice after a login whose account still waits for review: registration time, account,
// submission time and role, over a dimmed screen, until the user confirms.
class LoginStatusAlertView : public ui::View {
  public:
    static constexpr int kRegisterTimeTag = 100;
    static constexpr int kAccountTag = 200;
    static constexpr int kSubmitTimeTag = 300;
    static constexpr int kRoleTag = 400;

    explicit LoginStatusAlertView(ui::Rect frame = {0, 0, 270, 230});

    // Builds the notice, fills it and shows it over the key window. The notice it shows.
    // Lays out the four lines and the confirm button.
    void init() override;

    static std::shared_ptr<LoginStatusAlertView> show_isTeacher(const std::string& createDate,
                                                                bool isTeacher);

    const std::string& createDate() const { return createDate_; }
    // Fills the time lines and the account line; the account is the one logged in at this moment.
    void setCreateDate(std::string createDate);
    bool isTeacher() const { return isTeacher_; }
    void setIsTeacher(bool isTeacher);

    void show();
    // The only way out: taps outside the notice do nothing.
    void confrimAction(ui::Control& sender);

  private:
    void setLine(int tag, const std::string& text);

    std::string createDate_;
    bool isTeacher_ = false;
};

}  // namespace lumesca
