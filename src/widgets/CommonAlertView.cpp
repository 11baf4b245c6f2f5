/*
 * Assembles the alert's three forms, shows them and reports the answer. Each initialiser builds
 * the title panel first, then its content, and fits the panel's height last, when the content's
 * height is known. Control tags carry the answer: the press handlers subtract a base tag to get
 * the index, tell the delegate and remove the alert.
 */
#include "widgets/CommonAlertView.h"

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "widgets/OverlayHost.h"
#include "widgets/SelectItem.h"

namespace lumesca {
CommonAlertView::CommonAlertView() = default;

std::shared_ptr<CommonAlertView> CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
    const std::string& title, const std::string& contents, const std::string& cancelTitle,
    const std::optional<std::string>& buttonTitle) {
    auto alert = ui::make<CommonAlertView>();
    alert->buildPanel(title);
    // The message is measured first because the buttons sit right below it: a 60-point message
    // puts them at 190 and makes the panel 270 high.
    const double messageHeight = alert->buildMessage(contents);
    alert->buildButtons(kTitleBandHeight + messageHeight, cancelTitle, buttonTitle);
    alert->fitPanel(kTitleBandHeight + messageHeight + kButtonBandHeight);
    return alert;
}

std::shared_ptr<CommonAlertView> CommonAlertView::initWithTitle_Images_Contents(
    const std::string& title, const std::optional<std::vector<std::string>>& imageNames,
    const std::vector<std::string>& contents) {
    auto alert = ui::make<CommonAlertView>();
    alert->buildPanel(title);
    const double listHeight = alert->buildList(imageNames, contents);
    alert->fitPanel(kTitleBandHeight + listHeight + kListBottomMargin);
    return alert;
}

std::shared_ptr<CommonAlertView> CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle(
    const std::string& title, const std::string& text, const std::string& cancelTitle,
    const std::optional<std::string>& buttonTitle) {
    auto alert = ui::make<CommonAlertView>();
    alert->buildPanel(title);
    alert->buildInput(text);
    // The input form's layout is fixed: the 80-point button band starts at 185 and ends at the
    // panel's 265.
    alert->buildButtons(kInputButtonBandY, cancelTitle, buttonTitle);
    alert->fitPanel(kInputPanelHeight);
    return alert;
}

void CommonAlertView::setSelectedIndex(int index) {
    selectedIndex_ = index;
    // The index is kept even when no row matches, but a row is checked only if the list already
    // exists. Index 2 looks for tag 102.
    if (!scrollView_ || index < 0 || index >= contentsCount_) {
        return;
    }
    if (auto row = std::dynamic_pointer_cast<SelectItem>(scrollView_->viewWithTag(kFirstRowTag + index))) {
        row->setSelected(true);
    }
}

void CommonAlertView::setIsCenter(bool center) {
    isCenter_ = center;
    if (!center && contentLabel_) {
        contentLabel_->setTextAlignment(ui::TextAlignment::Left);
    }
}

bool CommonAlertView::show() {
    const auto window = ui::Window::keyWindow();
    if (!window || window->subviews().empty()) {
        return false;
    }
    overlayHostView()->addSubview(selfAs(this));
    creatShowAnimation();
    return true;
}

bool CommonAlertView::showInFront() {
    const auto window = ui::Window::keyWindow();
    if (!window || window->subviews().empty()) {
        return false;
    }
    // Goes on the window itself, where show() uses the overlay host's view.
    window->addSubviewInFront(selfAs(this));
    creatShowAnimation();
    return true;
}

void CommonAlertView::creatShowAnimation() {
    alertView_->setCenter(bounds().center());
    alertView_->setTransform(ui::AffineTransform::scale(kPopInScale, kPopInScale));
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::Linear;
    // The closure holds its own pointer to the panel, so it doesn't depend on the alert staying
    // alive.
    const auto panel = alertView_;
    ui::View::animateWithSpring(0.25, 0, 0.8, 1.0, options,
                                [panel] { panel->setTransform(ui::AffineTransform::identity()); });
}

void CommonAlertView::singleBtnClick(ui::Control& sender) {
    // The superview may hold the last reference, so this one keeps the alert alive until the
    // method returns.
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate()) {
        if (!isInputView_) {
            // Tag 1000 reports index 0 and 1001 reports 1. The input form instead hands over its
            // text on the action button and reports nothing on cancel.
            listener->alertView_clickButtonWithIndex(*this, sender.tag() - kCancelButtonTag);
        } else if (sender.tag() == kActionButtonTag) {
            listener->refreshTextWithStr(inputView_->text());
        }
    }
    removeFromSuperview();
}

void CommonAlertView::selectAction(ui::Control& sender) {
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate()) {
        listener->alertView_itemSelectWithIndex(*this, sender.tag() - kFirstRowTag);
    }
    removeFromSuperview();
}

bool CommonAlertView::shouldChangeText(ui::TextView& textView, ui::TextRange /*range*/,
                                       const std::string& replacement) {
    // Only a lone line break counts as the return key; longer text that contains breaks, such as a
    // paste, is accepted.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

}  // namespace lumesca
