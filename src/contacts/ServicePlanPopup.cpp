/*
 * Dims the whole screen and shows a web page in a box with a close button. showIn builds the
 * popup, attaches it and starts the page; closing only removes it from its parent.
 */
#include "contacts/ServicePlanPopup.h"

#include "foundation/ServerEndpoints.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace lumesca {

std::shared_ptr<ServicePlanPopup> ServicePlanPopup::showIn(const std::shared_ptr<ui::View>& parent) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto popup = ui::make<ServicePlanPopup>(ui::Rect{0, 0, screen.width(), screen.height()});
    if (parent) {
        parent->addSubview(popup);
    }
    // webView_ is created in init, which ui::make has therefore already run. With a null parent
    // the page still loads, but only the caller's pointer keeps the popup alive.
    popup->webView()->loadRequest({pageUrl()});
    return popup;
}

std::string ServicePlanPopup::pageUrl() {
    return serverBaseUrl(ServerRole::WebPages) + kPagePath;
}

ServicePlanPopup::ServicePlanPopup(ui::Rect frame) : ui::View(frame) {}

void ServicePlanPopup::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    const double pageWidth = width - 100;
    const double pageHeight = pageWidth * 1.5;
    // The transparency is in the colour, not in the view's alpha, so the page itself stays opaque.
    setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    setUserInteractionEnabled(true);

    webView_ = ui::make<ui::WebView>(ui::Rect{50, 84, pageWidth, pageHeight});
    addSubview(webView_);

    // Button and line are subviews of the web view, so they use its coordinates. At a width of 320
    // the page is 220 by 330, and the button ends at 327, just above its lower edge.
    closeButton_ = ui::make<ui::Button>(ui::Rect{width - 180, pageHeight - 23, 40, 20});
    closeButton_->setTitle(kCloseTitle);
    closeButton_->setTitleColor(ui::Color::black());
    closeButton_->titleLabel()->setFont(ui::Font::system(13));
    closeButton_->setBackgroundColor(ui::Color::clear());
    const std::weak_ptr<ServicePlanPopup> weak = selfAs(this);
    closeButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto popup = weak.lock()) {
            popup->btnClicked();
        }
    });
    webView_->addSubview(closeButton_);

    auto line = ui::make<ui::View>(ui::Rect{20, pageHeight - 28, width - 140, 1});
    line->setBackgroundColor(ui::Color::darkGray());
    webView_->addSubview(line);
}

void ServicePlanPopup::btnClicked() {
    removeFromSuperview();
}

}  // namespace lumesca
