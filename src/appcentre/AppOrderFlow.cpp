/*
 * Derives the looks and the actions of two buttons from a version's order fields, keeping no state
 * of its own. Looks and actions are worked out by separate functions reading the same fields, so a
 * condition changed in one usually has to change in the others too. Fields the reply left out
 * equal no code and so fall through to the blank look or to Nothing.
 */
#include "appcentre/AppOrderFlow.h"

#include "appcentre/AppModel.h"
#include "appcentre/AppPageOpener.h"

namespace lumesca::AppOrderFlow {
namespace {

bool orderFlowIsPaid(const AppModel& version) {
    return version.inapp_mode == 1 || version.inapp_mode == 2;
}

ButtonLook orderFlowImage(const char* image, const char* spokenName) {
    return ButtonLook{.image = image, .spokenName = spokenName};
}

ButtonLook orderFlowBlankIgnoringTouches() {
    return ButtonLook{.ignoresTouches = true};
}

}  // namespace

ButtonStates buttonStates(const AppModel& version) {
    const auto source = version.source_id;
    if (source == 1 || source == 2) {
        if (version.inapp_mode == 0) {
            return {orderFlowImage(kEnterImage, "进入"), orderFlowBlankIgnoringTouches()};
        }
        if (!orderFlowIsPaid(version)) {
            return {};
        }
        // Matches cancelAction, which answers FreeTrial for this same paid, unordered case unless
        // type is 4.
        if (version.order_mode == 2) {
            return {orderFlowImage(kOrderImage, "立即订购"), orderFlowImage(kFreeTrialImage, "免费试用")};
        }
        if (version.order_mode == 1) {
            // A non-empty invalid_time turns unsubscribing into renewing; cancelAction makes the
            // same test, so title and action agree.
            if (AppPageOpener::isPresent(version.invalid_time)) {
                return {orderFlowImage(kEnterImage, "进入"),
                        ButtonLook{.backgroundImage = kRenewBackground, .title = kRenewTitle}};
            }
            return {orderFlowImage(kEnterImage, "进入"), orderFlowImage(kUnsubscribeImage, "退订")};
        }
        return {};
    }
    if (source == 3) {
        return {orderFlowImage(kEnterImage, "进入"), orderFlowBlankIgnoringTouches()};
    }
    return {};
}

OkAction okAction(const AppModel& version) {
    if (version.order_mode == 1) {
        return version.type == 4 ? OkAction::WebsiteOnlyAlert : OkAction::OpenAppPage;
    }
    if (version.order_mode != 2) {
        return OkAction::Nothing;
    }
    if (version.source_id == 3) {
        return version.type == 3 ? OkAction::CourseShop : OkAction::OpenAppPage;
    }
    // A free version from source 2 skips payment and opens its page even though it is not ordered
    // yet.
    if (version.source_id == 2) {
        return orderFlowIsPaid(version) ? OkAction::PaymentPage : OkAction::OpenAppPage;
    }
    return version.source_id == 1 ? OkAction::AuthorisationPage : OkAction::Nothing;
}

// source_id plays no part here: an ordered version from source 3 still gets Renew or Unsubscribe,
// although its button is blank and flagged to ignore touches.
CancelAction cancelAction(const AppModel& version) {
    if (version.order_mode == 2) {
        if (!orderFlowIsPaid(version)) {
            return CancelAction::Nothing;
        }
        return version.type == 4 ? CancelAction::WebsiteOnlyAlert : CancelAction::FreeTrial;
    }
    if (version.order_mode == 1) {
        return AppPageOpener::isPresent(version.invalid_time) ? CancelAction::Renew : CancelAction::Unsubscribe;
    }
    return CancelAction::Nothing;
}

}  // namespace lumesca::AppOrderFlow
