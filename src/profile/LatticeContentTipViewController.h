#pragma once

#include <memory>
#include <string>

#include "screens/BaseViewController.h"

namespace ui {
class Control;
class TextView;
}  // namespace ui

namespace lumesca {

// The class network's user notice, in the teacher's or the parent's version, with "我知道了", which marks
// it read for this user, runs the events request and closes the page. Main thread only.
class LatticeContentTipViewController : public BaseViewController {
  public:
    static constexpr const char* kNoticeTitle = "CorvathTelmoraLumesca用户使用须知";
    static constexpr double kNoticeLineSpacing = 5;

    void viewDidLoad() override;
    void confirmBtnClicked(ui::Control& sender);

    // The notice for the role, read from the shipped resources; empty when the file is missing.
    static std::string noticeText(bool forTeacher);
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

  private:
    std::shared_ptr<ui::TextView> textView_;
};

}  // namespace lumesca
