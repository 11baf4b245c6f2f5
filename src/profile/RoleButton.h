#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "profile/ExpWebViewDeleagte.h"

namespace lumesca {

// The role badge in the side menu's header: "家长" for a parent; for a teacher an icon and
// "教师 | 经验值:<value>", the value queried from the server and queried again each time the experience
// page it opened is left. Only a teacher's badge takes taps. Main thread only.
class RoleButton : public ui::Button, public ExpWebViewDeleagte {
  public:
    static constexpr const char* kParentTitle = "家长";
    static constexpr const char* kTeacherTitleFormat = "教师 | 经验值:{}";
    static constexpr const char* kQuerying = "查询中";
    static constexpr const char* kQueryFailed = "查询失败";
    static constexpr const char* kTeacherIcon = "teacherIcon";
    static constexpr const char* kTeacherColour = "#EED048";

    using ui::Button::Button;
    static std::shared_ptr<RoleButton> initWithFrame(ui::Rect frame);
    void init() override;

    // Sends getExp and shows the value, or "查询失败".
    void requestExp();
    // Fills the badge's text with the value (a teacher's) or "家长".
    void showTitle(const std::string& value);
    void webViewExpReload() override;

    bool isTeacher() const { return isTeacher_; }

    void layoutSubviews() override;

  protected:
    // The badge never shows a highlight.
    void stateDidChange() override;

  private:
    bool isTeacher_ = false;
};

}  // namespace lumesca
