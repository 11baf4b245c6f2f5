#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// What the dialog tells its owner; every operation is optional.
class ApplyReasonViewDelegate {
  public:
    virtual ~ApplyReasonViewDelegate() = default;
    // Confirm was pressed (`button`), or return was typed in the text view (`button` null). The text is in
    // `textView` during this call only: the dialog empties it right after.
    virtual void sureBtnActionApplyReasonViewDelegate_textViewContent(
        const std::shared_ptr<ui::Button>& /*button*/, ui::TextView& /*textView*/) {}
    virtual void cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>& /*button*/) {}
    virtual bool textViewShouldEndEditingApplyReasonViewDelegate(ui::TextView& /*textView*/) { return true; }
    virtual void textViewDidEndEditingApplyReasonViewDelegate(ui::TextView& /*textView*/) {}
    virtual bool textFieldShouldEndEditingApplyReasonView(ui::TextField& /*textField*/) { return true; }
    virtual void textFieldDidEndEditingApplyReasonView(ui::TextField& /*textField*/) {}
};

// A small dialog over its owner's screen for typing one short text: a white panel with a caption, a
// bordered text view and cancel and confirm buttons, over a dimmed background. The owner keeps one for
// its lifetime, hidden until needed; when it is wanted the owner gives it its view's frame, shows it and
// picks one of the layouts. The dialog never hides itself and does not check what was typed: the owner
// does both. Its parts are made on first access and keep their last settings between layouts.
class ApplyReasonView : public ui::View, public ui::TextViewDelegate, public ui::TextFieldDelegate {
  public:
    static constexpr std::string_view kPatternImageName = "alphaBalck";

    using View::View;
    void init() override;

    std::shared_ptr<ApplyReasonViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ApplyReasonViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The parts.
    const std::shared_ptr<ui::View>& backgroundView();
    const std::shared_ptr<ui::Label>& invitationInfoLabel();
    const std::shared_ptr<ui::Label>& remindContentLabel();
    const std::shared_ptr<ui::TextView>& reasonContentTextView();
    const std::shared_ptr<ui::Button>& cancelBtn();
    const std::shared_ptr<ui::Button>& sureBtn();
    const std::shared_ptr<ui::Button>& backgroundBtn();
    const std::shared_ptr<ui::TextField>& modelNameTextField();
    // The repeated background picture behind everything.
    const std::shared_ptr<ui::ImageView>& patternView() const { return patternView_; }

    // The layouts: the apply message ("验证消息", a tall text box), a one-line name under a caption, a phone
    // number (the name layout with the digit keypad), and the logout confirmation.
    void creatApplyReasonViewItem();
    void creatSaveModelViewItem(const std::string& caption);
    void creatPhoneViewItem();
    void creatLogoutViewItem();

    // Confirm and cancel tell the owner, put the keyboard away and empty the text view; the background
    // only puts the keyboard away.
    void sureBtnAction(const std::shared_ptr<ui::Button>& button);
    void cancelBtnAction(const std::shared_ptr<ui::Button>& button);
    void backgroundBtnAction();

    // Return in the text view confirms and is not inserted.
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range,
                          const std::string& replacement) override;
    bool textViewShouldEndEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    bool textFieldShouldEndEditing(ui::TextField& textField) override;
    void textFieldDidEndEditing(ui::TextField& textField) override;

    void layoutSubviews() override;

  private:
    // Both buttons side by side, 13 below the text view, as the apply-message and name layouts have them.
    void placeSideBySideButtons(double y);
    // Shows the parts that a layout uses and hides those that only the logout layout has, or the reverse.
    void showLogoutParts(bool logout);
    const std::shared_ptr<ui::View>& logoutSeparator();

    std::weak_ptr<ApplyReasonViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> patternView_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::Label> invitationInfoLabel_;
    std::shared_ptr<ui::Label> remindContentLabel_;
    std::shared_ptr<ui::TextView> reasonContentTextView_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> sureBtn_;
    std::shared_ptr<ui::Button> backgroundBtn_;
    std::shared_ptr<ui::TextField> modelNameTextField_;
    std::shared_ptr<ui::View> logoutSeparator_;
};

}  // namespace lumesca
