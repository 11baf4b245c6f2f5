/*
 * Builds one dialog panel whose parts are shared by several layouts. Each part is made by its
 * accessor on first use and attached to the panel, or for the background button to the dialog
 * itself; a layout method then sets frames, looks and visibility again for its own purpose.
 * Presses and the return key run through the action methods, which tell the delegate first and
 * then clear the text view. End-of-editing questions are passed on to the same delegate. Since the
 * parts are reused, a layout has to set again whatever another layout may have changed.
 */
#include "widgets/ApplyReasonView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kApplyReasonButtonWidth = 110;
constexpr double kApplyReasonButtonHeight = 35;
constexpr double kApplyReasonButtonGap = 13;
constexpr double kApplyReasonCaptionHeight = 35;

ui::Color applyReasonTextColor() {
    return ui::Color::hex("#5A5A5A");
}

}  // namespace

// The picture is made here and not on first access, because layoutSubviews and backgroundBtn use
// it without a check. Index 0 puts it at the bottom, and with interaction off it takes no touches.
void ApplyReasonView::init() {
    View::init();
    patternView_ = ui::make<ui::ImageView>(ui::Image::named(kPatternImageName));
    patternView_->setFrame(bounds());
    patternView_->setUserInteractionEnabled(false);
    insertSubview(patternView_, 0);
}

// Only the picture follows a change of size here. The background button gets its frame from the
// layout methods, so the dialog needs its final frame before a layout is picked.
void ApplyReasonView::layoutSubviews() {
    View::layoutSubviews();
    patternView_->setFrame(bounds());
}

// Parent of all the other parts but the picture and the background button; their accessors call
// this one, so the panel comes into being with whichever part is asked for first. The frame set
// here is a starting value that each layout replaces.
const std::shared_ptr<ui::View>& ApplyReasonView::backgroundView() {
    if (!backgroundView_) {
        const auto& screen = ui::Screen::main();
        backgroundView_ =
            ui::make<ui::View>(ui::Rect{20, (screen.height() - 300) / 2, screen.width() - 40, 195});
        backgroundView_->setBackgroundColor(ui::Color::white());
        backgroundView_->setCornerRadius(8);
        // Cuts the parts off at the rounded corners, which matters for buttons that reach the
        // panel's edge, as in the logout layout.
        backgroundView_->setClipsToBounds(true);
        addSubview(backgroundView_);
    }
    return backgroundView_;
}

const std::shared_ptr<ui::Label>& ApplyReasonView::invitationInfoLabel() {
    if (!invitationInfoLabel_) {
        invitationInfoLabel_ = ui::make<ui::Label>();
        invitationInfoLabel_->setFont(ui::Font::system(16));
        invitationInfoLabel_->setTextAlignment(ui::TextAlignment::Left);
        invitationInfoLabel_->setText("验证消息");
        backgroundView()->addSubview(invitationInfoLabel_);
    }
    return invitationInfoLabel_;
}

const std::shared_ptr<ui::Label>& ApplyReasonView::remindContentLabel() {
    if (!remindContentLabel_) {
        remindContentLabel_ = ui::make<ui::Label>();
        remindContentLabel_->setFont(ui::Font::system(14));
        remindContentLabel_->setTextAlignment(ui::TextAlignment::Left);
        // The logout layout places this label but does not set its text, so the wording shown
        // there comes from here.
        remindContentLabel_->setText("确定注销此账户");
        backgroundView()->addSubview(remindContentLabel_);
    }
    return remindContentLabel_;
}

const std::shared_ptr<ui::TextView>& ApplyReasonView::reasonContentTextView() {
    if (!reasonContentTextView_) {
        reasonContentTextView_ = ui::make<ui::TextView>();
        reasonContentTextView_->setBorderWidth(0.5);
        reasonContentTextView_->setBorderColor(ui::Color::hex("#D5D5D5"));
        // The dialog holds the text view, so the way back is a weak reference. Through it the
        // return key and the end of editing reach the methods at the end of the class.
        reasonContentTextView_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
        backgroundView()->addSubview(reasonContentTextView_);
    }
    return reasonContentTextView_;
}

const std::shared_ptr<ui::Button>& ApplyReasonView::cancelBtn() {
    if (!cancelBtn_) {
        cancelBtn_ = ui::make<ui::Button>();
        cancelBtn_->setBackgroundImage(ui::Image::named("roundRect-15"));
        cancelBtn_->setTitle("取消");
        cancelBtn_->setTitleColor(ui::Color::black());
        cancelBtn_->addAction(ui::ControlEvent::TouchUpInside,
                              [weak = std::weak_ptr<ApplyReasonView>(selfAs(this))](ui::Control&) {
                                  if (const auto dialog = weak.lock()) {
                                      dialog->cancelBtnAction(dialog->cancelBtn_);
                                  }
                              });
        backgroundView()->addSubview(cancelBtn_);
    }
    return cancelBtn_;
}

const std::shared_ptr<ui::Button>& ApplyReasonView::sureBtn() {
    if (!sureBtn_) {
        sureBtn_ = ui::make<ui::Button>();
        sureBtn_->setBackgroundImage(ui::Image::named("roundRect-15-copy"));
        sureBtn_->setTitle("确定");
        sureBtn_->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr<ApplyReasonView>(selfAs(this))](ui::Control&) {
                                if (const auto dialog = weak.lock()) {
                                    // Passes the button itself, which lets the owner tell a press
                                    // from the return key, where the argument is null.
                                    dialog->sureBtnAction(dialog->sureBtn_);
                                }
                            });
        backgroundView()->addSubview(sureBtn_);
    }
    return sureBtn_;
}

// Covers the whole dialog, so that a touch outside the panel puts the keyboard away. It is
// transparent and leaves the picture below visible.
const std::shared_ptr<ui::Button>& ApplyReasonView::backgroundBtn() {
    if (!backgroundBtn_) {
        backgroundBtn_ = ui::make<ui::Button>(bounds());
        backgroundBtn_->setBackgroundColor(ui::Color::clear());
        backgroundBtn_->addAction(ui::ControlEvent::TouchUpInside,
                                  [weak = std::weak_ptr<ApplyReasonView>(selfAs(this))](ui::Control&) {
                                      if (const auto dialog = weak.lock()) {
                                          dialog->backgroundBtnAction();
                                      }
                                  });
        // Behind the panel, above the background picture.
        insertSubviewAbove(backgroundBtn_, patternView_);
    }
    return backgroundBtn_;
}

// None of the layouts places or hides this field; code that asks for it has to give it a frame.
// Its end-of-editing events go to the textField methods below, apart from those of the text view.
const std::shared_ptr<ui::TextField>& ApplyReasonView::modelNameTextField() {
    if (!modelNameTextField_) {
        modelNameTextField_ = ui::make<ui::TextField>();
        modelNameTextField_->setFont(ui::Font::system(16));
        modelNameTextField_->setTextColor(ui::Color::rgb(169, 179, 177));
        modelNameTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
        backgroundView()->addSubview(modelNameTextField_);
    }
    return modelNameTextField_;
}

const std::shared_ptr<ui::View>& ApplyReasonView::logoutSeparator() {
    if (!logoutSeparator_) {
        logoutSeparator_ = ui::make<ui::View>();
        logoutSeparator_->setBackgroundColor(ui::Color::rgb(188, 188, 188));
        backgroundView()->addSubview(logoutSeparator_);
    }
    return logoutSeparator_;
}

// Going through the accessors makes all three parts, even those about to be hidden, so each layout
// leaves them in a known state whatever was shown before. The text view and the logout parts are
// never visible together after this call.
void ApplyReasonView::showLogoutParts(bool logout) {
    reasonContentTextView()->setHidden(logout);
    remindContentLabel()->setHidden(!logout);
    logoutSeparator()->setHidden(!logout);
}

void ApplyReasonView::placeSideBySideButtons(double y) {
    const double width = backgroundView()->bounds().width();
    // The free width is split into three equal gaps: left, middle and right. A panel 280 wide
    // leaves 60, so the margin is 20, cancel starts at 20 and confirm at 150, with 20 between
    // them. The panel's frame must be set before this runs.
    const double margin = (width - 2 * kApplyReasonButtonWidth) / 3;
    cancelBtn()->setFrame({margin, y, kApplyReasonButtonWidth, kApplyReasonButtonHeight});
    sureBtn()->setFrame(
        {width - margin - kApplyReasonButtonWidth, y, kApplyReasonButtonWidth, kApplyReasonButtonHeight});
}

// From the top down: caption 0 to 35, text view 35 to 135, buttons 148 to 183, which leaves 12
// below them in a panel 195 high. The order of steps matters, since each frame is worked out from
// the one placed before it.
void ApplyReasonView::creatApplyReasonViewItem() {
    const auto& screen = ui::Screen::main();
    // The offset is reckoned from a height of 300, not the panel's own 195, so the panel sits
    // above the middle: on a 320 by 568 screen it starts at 134 and is 280 wide.
    backgroundView()->setFrame({20, (screen.height() - 300) / 2, screen.width() - 40, 195});
    backgroundView()->setBackgroundColor(ui::Color::white());
    const double width = backgroundView()->bounds().width();
    invitationInfoLabel()->setFrame({15, 0, 100, kApplyReasonCaptionHeight});
    // Font, alignment and text are set again because the logout layout turns the caption into a
    // bold, centred title.
    invitationInfoLabel()->setFont(ui::Font::system(16));
    invitationInfoLabel()->setTextAlignment(ui::TextAlignment::Left);
    invitationInfoLabel()->setText("验证消息");
    reasonContentTextView()->setFrame({10, invitationInfoLabel()->frame().maxY(), width - 20, 100});
    // Brings back the button pictures, which the logout layout removes and the name layout swaps
    // for others.
    cancelBtn()->setBackgroundImage(ui::Image::named("roundRect-15"));
    sureBtn()->setBackgroundImage(ui::Image::named("roundRect-15-copy"));
    placeSideBySideButtons(reasonContentTextView()->frame().maxY() + kApplyReasonButtonGap);
    backgroundBtn()->setFrame(bounds());
    showLogoutParts(false);
}

// The same scheme as the apply message with a lower text view: caption 0 to 35, text 35 to 75,
// buttons 88 to 123 in a panel 135 high. The phone layout builds on this one, so a change here
// shows there too.
void ApplyReasonView::creatSaveModelViewItem(const std::string& caption) {
    const auto& screen = ui::Screen::main();
    backgroundView()->setFrame({20, (screen.height() - 300) / 2, screen.width() - 40, 135});
    backgroundView()->setBackgroundColor(ui::Color::hex("#FAF9F7"));
    const double width = backgroundView()->bounds().width();
    invitationInfoLabel()->setFrame({15, 0, 150, kApplyReasonCaptionHeight});
    invitationInfoLabel()->setFont(ui::Font::system(16));
    invitationInfoLabel()->setTextAlignment(ui::TextAlignment::Left);
    invitationInfoLabel()->setText(caption);
    invitationInfoLabel()->setTextColor(applyReasonTextColor());
    invitationInfoLabel()->setBackgroundColor(ui::Color::clear());
    reasonContentTextView()->setFrame({10, kApplyReasonCaptionHeight, width - 20, 40});
    reasonContentTextView()->setReturnKeyType(ui::ReturnKeyType::Done);
    // Undoes the digit keypad that the phone layout leaves on the shared text view.
    reasonContentTextView()->setKeyboardType(ui::KeyboardType::Default);
    cancelBtn()->setBackgroundImage(ui::Image::named("save_template_button_concel_image"));
    sureBtn()->setBackgroundImage(ui::Image::named("save_template_button_sure_image"));
    cancelBtn()->setTitle("取消");
    sureBtn()->setTitle("确定");
    cancelBtn()->setTitleColor(applyReasonTextColor());
    sureBtn()->setTitleColor(applyReasonTextColor());
    placeSideBySideButtons(reasonContentTextView()->frame().maxY() + kApplyReasonButtonGap);
    backgroundBtn()->setFrame(bounds());
    showLogoutParts(false);
}

void ApplyReasonView::creatPhoneViewItem() {
    creatSaveModelViewItem("请输入手机号码");
    // Has to follow the shared layout, which sets the default keyboard.
    reasonContentTextView()->setKeyboardType(ui::KeyboardType::NumberPad);
}

// Stacks full-width rows instead of placing the buttons side by side: title 15 to 35, question 35
// to 55, cancel 60 to 100, confirm 100 to 140, which fills the panel's 140 exactly. Here the
// offset uses the panel's own height, so it is centred: on a 568 high screen it starts at 214.
void ApplyReasonView::creatLogoutViewItem() {
    const auto& screen = ui::Screen::main();
    backgroundView()->setFrame({60, (screen.height() - 140) / 2, screen.width() - 120, 140});
    backgroundView()->setBackgroundColor(ui::Color::white());
    const double width = backgroundView()->bounds().width();
    invitationInfoLabel()->setFrame({0, 15, width, 20});
    invitationInfoLabel()->setText("提示");
    invitationInfoLabel()->setFont(ui::Font::boldSystem(18));
    invitationInfoLabel()->setTextAlignment(ui::TextAlignment::Center);
    invitationInfoLabel()->setTextColor(applyReasonTextColor());
    remindContentLabel()->setFrame({0, invitationInfoLabel()->frame().maxY(), width, 20});
    remindContentLabel()->setTextAlignment(ui::TextAlignment::Center);
    cancelBtn()->setFrame({0, remindContentLabel()->frame().maxY() + 5, width, 40});
    // Takes away the picture from the accessor or an earlier layout; both buttons are plain text
    // rows here.
    cancelBtn()->setBackgroundImage(nullptr);
    sureBtn()->setFrame({0, cancelBtn()->frame().maxY(), width, 40});
    sureBtn()->setBackgroundImage(nullptr);
    sureBtn()->setTitleColor(ui::Color::hex("#69D25C"));
    logoutSeparator()->setFrame({0, sureBtn()->frame().minY(), width, 0.5});
    // The line lies on the top edge of the confirm button, so it must be in front of it, whatever
    // order the parts were first made in.
    backgroundView()->bringSubviewToFront(logoutSeparator());
    backgroundBtn()->setFrame(bounds());
    showLogoutParts(true);
}

// Reached from the confirm button and, with a null `button`, from the return key. The owner is
// told while the text is still in place; emptying comes last, so the next use starts blank.
void ApplyReasonView::sureBtnAction(const std::shared_ptr<ui::Button>& button) {
    // The owner may let go of the dialog during its callback; this reference keeps it alive until
    // the method ends.
    const auto keepAlive = selfAs(this);
    const auto textView = reasonContentTextView();
    if (const auto listener = delegate_.lock()) {
        listener->sureBtnActionApplyReasonViewDelegate_textViewContent(button, *textView);
    }
    textView->resignFirstResponder();
    textView->setText("");
}

// Unlike confirm, the owner is not handed the text view, though the typed text is still there
// during the call. The text is dropped even when no delegate is set.
void ApplyReasonView::cancelBtnAction(const std::shared_ptr<ui::Button>& button) {
    const auto keepAlive = selfAs(this);
    if (const auto listener = delegate_.lock()) {
        listener->cancelBtnActionApplyReasonViewDelegate(button);
    }
    const auto textView = reasonContentTextView();
    textView->resignFirstResponder();
    textView->setText("");
}

void ApplyReasonView::backgroundBtnAction() {
    // The typed text stays, so the user can go on with it.
    reasonContentTextView()->resignFirstResponder();
}

bool ApplyReasonView::shouldChangeText(ui::TextView&, ui::TextRange, const std::string& replacement) {
    // Matches a lone line feed only: a longer pasted text with a line break inside is let through
    // unchanged. Returning false keeps the line feed out of the text view that was just emptied.
    if (replacement == "\n") {
        sureBtnAction(nullptr);
        return false;
    }
    return true;
}

bool ApplyReasonView::textViewShouldEndEditing(ui::TextView& textView) {
    const auto listener = delegate_.lock();
    // Without a delegate editing may end; otherwise the owner's answer decides, and false keeps
    // the text view in editing.
    return !listener || listener->textViewShouldEndEditingApplyReasonViewDelegate(textView);
}

void ApplyReasonView::textViewDidEndEditing(ui::TextView& textView) {
    if (const auto listener = delegate_.lock()) {
        listener->textViewDidEndEditingApplyReasonViewDelegate(textView);
    }
}

// The same rule as for the text view, but asked through the delegate's separate text field
// operation.
bool ApplyReasonView::textFieldShouldEndEditing(ui::TextField& textField) {
    const auto listener = delegate_.lock();
    return !listener || listener->textFieldShouldEndEditingApplyReasonView(textField);
}

void ApplyReasonView::textFieldDidEndEditing(ui::TextField& textField) {
    if (const auto listener = delegate_.lock()) {
        listener->textFieldDidEndEditingApplyReasonView(textField);
    }
}

}  // namespace lumesca
