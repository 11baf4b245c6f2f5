/*
 * Builds the payment page's address and links its script to the app. initWithAppModel turns the
 * model into a token, encrypts and escapes it into the URL, and keeps the model for later. Two
 * script functions then drive the page: a paid order is announced and closes it, while an
 * authorisation request opens a screen that gets the same model and reports back through
 * refreshWithTip.
 */
#include "appcentre/APPPayWebViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppModel.h"
#include "foundation/DES3Util.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// "%@" of a field the reply may not have carried.
template <class Value>
std::string payTokenPart(const std::optional<Value>& value) {
    if (!value) {
        return "(null)";
    }
    if constexpr (std::is_same_v<Value, std::string>) {
        return *value;
    } else {
        return std::to_string(*value);
    }
}

}  // namespace

std::shared_ptr<APPPayWebViewController> APPPayWebViewController::initWithAppModel(std::shared_ptr<AppModel> model) {
    // The address is read from the model before the next line moves the pointer away. A null model
    // gives the address of an empty AppModel, and model_ stays null.
    auto page = ui::make<APPPayWebViewController>(pageUrl(model ? *model : AppModel()), false);
    page->model_ = std::move(model);
    page->isPop = true;
    return page;
}

std::string APPPayWebViewController::tokenText(const AppModel& model) {
    // An absent field still fills its place, so a model without a name ends in "_(null)" instead
    // of dropping a part.
    return payTokenPart(model.appId) + "_" + payTokenPart(model.serviceId) + "_" + payTokenPart(model.type) + "_" +
           LoginUserUtil::userId() + "_" + LoginUserUtil::userType() + "_" + payTokenPart(model.name);
}

std::string APPPayWebViewController::pageUrl(const AppModel& model) {
    return serverBaseUrl(ServerRole::TerminalGateway) + kPagePath +
           HttpConnctionManager::encodeToPercentEscapeString(DES3Util::encryptWithAds(tokenText(model)));
}

void APPPayWebViewController::configJS() {
    // The handlers hold the page weakly: the page keeps them, so a strong pointer would make it
    // own itself. A call after the page is gone does nothing.
    const std::weak_ptr<APPPayWebViewController> weak = selfAs(this);
    setScriptFunction("order_success", [weak](const std::vector<std::string>&) {
        if (const auto page = weak.lock()) {
            page->orderSucceeded();
        }
    });
    setScriptFunction("gotoAuth", [weak](const std::vector<std::string>& arguments) {
        if (const auto page = weak.lock()) {
            page->openAuthorisation(firstArgument(arguments));
        }
    });
}

void APPPayWebViewController::orderSucceeded() {
    AppCentreNotifications::postAddOrder();
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void APPPayWebViewController::openAuthorisation(const std::string& code) {
    auto authorisation = ui::make<APPAuthorizeViewController>();
    authorisation->model = model_;
    authorisation->recommendCode = code;
    authorisation->delegate = std::weak_ptr<APPAuthorizeViewControllerDelegate>(selfAs(this));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(authorisation, true);
    }
}

void APPPayWebViewController::refreshWithTip(const std::string& text) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    const auto stack = navigation->viewControllers();
    const auto self = std::find(stack.begin(), stack.end(), selfAs(static_cast<ui::ViewController*>(this)));
    if (self == stack.end() || self == stack.begin()) {
        return;
    }
    // With a stack of list, detail and this page, `below` is the detail page. The checks above
    // rule out a page that is not on the stack or has nothing under it.
    const std::shared_ptr<ui::ViewController> below = *(self - 1);
    navigation->popToViewController(below, false);
    // The block holds the text and a weak pointer to the screen below, not this page, which may be
    // gone once popped.
    os::dispatch_after(kTipDelay, [weakBelow = std::weak_ptr<ui::ViewController>(below), text] {
        if (const auto screen = weakBelow.lock()) {
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, screen->view(), kTipSeconds);
        }
    });
}

}  // namespace lumesca
