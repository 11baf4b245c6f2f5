/*
 * Shows the carrier's plan page in a web view with a declining and a confirming button below it.
 * Both ways end in leave(), which runs the events request and pops the page: declining gets there
 * at once, confirming only when the server has answered. Success and failure close the page alike,
 * and neither reply is examined here.
 */
#include "profile/LatticeContentInfoViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "campaigns/MainEventManager.h"
#include "foundation/ServerEndpoints.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "profile/LatticePageFrame.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(LatticeContentInfoViewController)

std::string LatticeContentInfoViewController::pageUrl() {
    return serverBaseUrl(ServerRole::ProvincialWeb) + kPagePath;
}

void LatticeContentInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    LatticePageFrame::dressPage(*this, *navigationBG);
    webView_ = ui::make<ui::WebView>();
    LatticePageFrame::placeContent(*webView_);
    view()->addSubview(webView_);
    webView_->loadRequest({.url = pageUrl()});

    const double width = ui::Screen::main().width();
    // The centres at a quarter and three quarters of the width keep the pair symmetric: on a
    // 320-point screen they are 80 and 240, so the 90-point buttons span 35 to 125 and 195 to 285.
    LatticePageFrame::addStripButton(*this, "跳过", width / 4)
        ->addTarget(selfAs(this), &LatticeContentInfoViewController::cancelBtnClicked, ui::ControlEvent::TouchUpInside);
    LatticePageFrame::addStripButton(*this, "确定", width * 3 / 4)
        ->addTarget(selfAs(this), &LatticeContentInfoViewController::confirmBtnClicked,
                    ui::ControlEvent::TouchUpInside);
}

void LatticeContentInfoViewController::cancelBtnClicked(ui::Control& /*sender*/) {
    leave();
}

void LatticeContentInfoViewController::confirmBtnClicked(ui::Control& /*sender*/) {
    // The answer may come after "跳过" has closed the page. Held weakly, the page is not kept alive
    // by the request, and an answer that finds it gone does nothing.
    const std::weak_ptr<LatticeContentInfoViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().openLattice_failedBolck(
        // An opened plan is stored and announced by its owner (LatticeOpening); the page only closes.
        [weak](const nlohmann::json&) {
            if (auto page = weak.lock()) {
                page->leave();
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (auto page = weak.lock()) {
                page->leave();
            }
        });
}

void LatticeContentInfoViewController::leave() {
    MainEventManager::requestEventList();
    if (auto navigation = navigationController()) {
        navigation->popViewController(false);
    }
}

}  // namespace lumesca
