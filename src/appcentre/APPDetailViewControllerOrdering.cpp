// The detail page's order flow: what its two action buttons show and do.
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/APPDetailViewController.h"
#include "appcentre/APPPayWebViewController.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppGrantPress.h"
#include "appcentre/AppOrderFlow.h"
#include "appcentre/AppPageOpener.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "screens/ScreenRoutes.h"
#include "screens/WebViewViewController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

void orderingApplyLook(ui::Button& button, const AppOrderFlow::ButtonLook& look) {
    // All five properties are written on each call, with null where the look names no image, so
    // that nothing of the former state remains, such as an old picture behind a new title.
    button.setImage(look.image ? ui::Image::named(*look.image) : nullptr);
    button.setBackgroundImage(look.backgroundImage ? ui::Image::named(*look.backgroundImage) : nullptr);
    button.setTitle(look.title);
    button.setAccessibilityLabel(look.spokenName);
    button.setUserInteractionEnabled(!look.ignoresTouches);
}

std::string orderingAppId(const AppModel& app) {
    // A missing id becomes an empty string here, unlike the "0" sent when asking for the details.
    return app.appId ? std::to_string(*app.appId) : std::string();
}

}  // namespace

void APPDetailViewController::applyButtonStates() {
    const auto states = AppOrderFlow::buttonStates(*model_);
    orderingApplyLook(*okBtn_, states.ok);
    orderingApplyLook(*cancelBtn_, states.cancel);
}

std::shared_ptr<AppModel> APPDetailViewController::versionOrdered() const {
    // The picked row is looked up in the latest modelArray_: with row 2 picked, the third version
    // of the newest reply is returned, even if model_ still holds that row from an earlier one.
    // Other modes, or an index past the end, fall back to model_.
    if (model_->inapp_mode == 2 && selectIndex_ >= 0 && static_cast<std::size_t>(selectIndex_) < modelArray_.size()) {
        return modelArray_[static_cast<std::size_t>(selectIndex_)];
    }
    return model_;
}

void APPDetailViewController::okBtnClick() {
    using AppOrderFlow::OkAction;
    // The action is worked out from model_ at the moment of the press and not from how the button
    // looks, so a version picked since the bar was built counts.
    switch (AppOrderFlow::okAction(*model_)) {
        case OkAction::WebsiteOnlyAlert:
            showWebsiteOnlyAlert();
            break;
        case OkAction::OpenAppPage:
            openH5App();
            break;
        case OkAction::CourseShop:
            ScreenRoutes::pushClass(*this, "KXNewMainViewController");
            break;
        case OkAction::PaymentPage:
            pushScreen(APPPayWebViewController::initWithAppModel(versionOrdered()));
            break;
        case OkAction::AuthorisationPage: {
            auto authorisation = ui::make<APPAuthorizeViewController>();
            authorisation->model = versionOrdered();
            // The authorisation page reports back through refreshWithTip and onOpenNewWindow. It
            // is given a weak pointer, so it does not keep this page alive.
            authorisation->delegate = std::weak_ptr<APPAuthorizeViewControllerDelegate>(selfAs(this));
            pushScreen(authorisation);
            break;
        }
        case OkAction::Nothing:
            break;
    }
}

void APPDetailViewController::cancelClick() {
    using AppOrderFlow::CancelAction;
    switch (AppOrderFlow::cancelAction(*model_)) {
        case CancelAction::WebsiteOnlyAlert:
            showWebsiteOnlyAlert();
            break;
        case CancelAction::FreeTrial:
            startFreeTrial();
            break;
        case CancelAction::Renew:
            // Renewal goes by model_ and not by versionOrdered: after a build model_ may be an
            // ordered version further down, say the third, while selectIndex_ is 0.
            pushScreen(APPPayWebViewController::initWithAppModel(model_));
            break;
        case CancelAction::Unsubscribe:
            askToUnsubscribe();
            break;
        case CancelAction::Nothing:
            break;
    }
}

void APPDetailViewController::showWebsiteOnlyAlert() {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        AppPageOpener::kWebsiteOnlyTitle, AppPageOpener::websiteOnlyMessage(), AppPageOpener::kWebsiteOnlyButton,
        std::nullopt);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void APPDetailViewController::startFreeTrial() {
    // The count is sent and forgotten: both callbacks are empty, and the app's page opens at once
    // whether or not the server takes it.
    HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
        kFreeTrialStatistic, LocalTimeUtil::getCurrentTime(), orderingAppId(*model_), [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
    openH5App();
}

void APPDetailViewController::openH5App() {
    const auto page = AppPageOpener::splitAuthProduct(model_->url.value_or(""));
    auto webPage = AppPageOpener::makeAppPage(page.address, page.body, *model_);
    // Lets the opened web page call back here, held weakly like the other delegates.
    webPage->webDelegate = std::weak_ptr<WebViewViewControllerDelegate>(selfAs(this));
    pushScreen(webPage);
}

void APPDetailViewController::askToUnsubscribe() {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        kAlertTitle, kUnsubscribeQuestion, "取消", std::string("确定"));
    // The tag is what sets this alert apart, since the page is the delegate of its other alerts
    // too.
    alert->setTag(kUnsubscribeAlertTag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void APPDetailViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    // The website-only alert and the one from refreshWithTip are not given this tag here, so their
    // buttons change nothing. In the question, index 1 is the confirming button; cancelling does
    // nothing.
    if (alertView.tag() == kUnsubscribeAlertTag && index == 1) {
        unsubscribe();
    }
}

void APPDetailViewController::unsubscribe() {
    // One change of the app's grant at a time, from whichever page: a second unsubscribe asked while the
    // first is out would be refused or undo an order placed meanwhile.
    const auto press = pressToChangeAppGrant(orderingAppId(*model_));
    if (!press) {
        return;
    }
    const std::weak_ptr<APPDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getCompanyAppGrantWithAppID_Type_serviceID_recommendCode_successBlock_failedBlock(
            orderingAppId(*model_), kUnsubscribeType, model_->serviceId.value_or(""), kUnsubscribeCode,
            [press = *press, weak](const nlohmann::json& reply) {
                // Stands before the page check on purpose of order: the press has to end even when
                // the page has been closed meanwhile, or the app's grant would stay taken for
                // other pages.
                press.end();
                // The unsubscription's owner has announced it (AppGrantChanges) to the lists and the tab.
                if (const auto page = weak.lock()) {
                    page->handleUnsubscribeReply(reply);
                }
            },
            press->bind(weak, [](APPDetailViewController& page, const ApiOperationPtr&, const ApiError&) {
                page.showTip(kUnsubscribeFailure, kUnsubscribeTipSeconds);
            }));
}

void APPDetailViewController::handleUnsubscribeReply(const nlohmann::json& reply) {
    // A refusal shows the server's message and leaves the content and both flags as they were.
    if (!isReplySuccess(reply)) {
        showTip(AppCentreReply::message(reply), kUnsubscribeTipSeconds);
        return;
    }
    LOG_DEBUG("请求成功");
    ui::make<ui::AlertView>(kAlertTitle, AppCentreReply::message(reply), std::string("知道了"),
                            std::vector<std::string>{})
        ->show();
    // The content is taken off at once, as it still shows the app as ordered; the bottom bar stays
    // until the next build.
    if (scrollBgView_) {
        scrollBgView_->removeFromSuperview();
    }
    isRemove_ = true;
    // Nothing is asked from here. built_ is still true, so without this flag the next good answer
    // could be taken as a mere refresh and leave the page empty.
    rebuildDue_ = true;
}

void APPDetailViewController::refreshWithTip(const std::string& text) {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(kAlertTitle, text, "知道了",
                                                                                        std::nullopt);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

}  // namespace lumesca
