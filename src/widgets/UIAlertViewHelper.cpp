/*
 * Builds an alert with fixed buttons, gives it the caller's callback, makes it its own delegate
 * and shows it. The callback is set before the alert appears, and the caller gets the alert back.
 */
#include "widgets/UIAlertViewHelper.h"

namespace lumesca {
namespace {

std::shared_ptr<STAlertView> showOwnDelegate(std::shared_ptr<STAlertView> alert) {
    // The delegate link is weak, so it does not make the alert keep itself alive.
    alert->setDelegate(std::weak_ptr<ui::AlertDelegate>(alert));
    alert->show();
    return alert;
}

}  // namespace

std::shared_ptr<STAlertView> UIAlertViewHelper::showWithTitle_message_clickBlock(
    const std::string&, const std::string& message, STAlertView::ClickBlock clickBlock) {
    auto alert = ui::make<STAlertView>("", message, "取消", std::vector<std::string>{"确定"});
    alert->setClickBlock(std::move(clickBlock));
    return showOwnDelegate(std::move(alert));
}

std::shared_ptr<STAlertView> UIAlertViewHelper::showWithTitle_message_sureBlock(
    const std::string&, const std::string& message, STAlertView::SureBlock sureBlock) {
    auto alert = ui::make<STAlertView>("", message, "确定", std::vector<std::string>{});
    alert->setSureBlock(std::move(sureBlock));
    return showOwnDelegate(std::move(alert));
}

}  // namespace lumesca
