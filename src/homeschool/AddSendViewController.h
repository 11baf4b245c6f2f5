#pragma once

#include <memory>
#include <string>

#include "homeschool/AddSendViewControllerEntry.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The full-screen menu from which a teacher picks what to write: homework, a notice, a remark, an office
// message or the template management. It is presented modally; a tap reports the choice to the delegate and
// dismisses the menu, and the delegate pushes the chosen screen on its own stack. Visitors get an alert and
// the menu stays. Main thread only.
class AddSendViewController : public BaseViewController,
                              public AddSendViewControllerEntry,
                              public CommonAlertViewDelegate {
  public:
    static constexpr double kEntryHeight = 110;
    static constexpr double kCloseButtonHeight = 50;
    static constexpr const char* kVisitorText = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";

    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<AddSendViewControllerDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<AddSendViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void hideButtons() override;

    void alertView_clickButtonWithIndex(CommonAlertView&, int) override {}

    // One entry: the button with its icon and title inside.
    struct Entry {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::ImageView> image;
        std::shared_ptr<ui::Label> label;
    };
    Entry sendHomework;
    Entry sendNotification;
    Entry sendComment;
    Entry sendOfficeMessage;
    Entry manageModel;
    std::shared_ptr<ui::Button> backPreviousView;
    // Not used by the menu; kept for presenters that set it.
    std::weak_ptr<BaseViewControllerDelegate> mDelegate;

  private:
    using Report = void (AddSendViewControllerDelegate::*)(ui::Control*);
    Entry makeEntry(const ui::Rect& frame, const std::string& title, const std::string& icon, Report report);
    void entryTapped(ui::Control& sender, Report report);

    std::weak_ptr<AddSendViewControllerDelegate> delegate_;
};

}  // namespace lumesca
