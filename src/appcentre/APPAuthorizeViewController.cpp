/*
 * Builds a page that shows an app's details and permissions, takes a code, and orders the app once
 * the user confirms. The blocks are laid out from top to bottom: each add method receives the y
 * where its block starts and returns its bottom edge, from which buildPage places the next one and
 * finally the button. A press on the button only opens an alert, the alert's answer sends the
 * order, and the server's reply goes to the delegate before the page is popped. The model and the
 * code field are shared by these steps, so both are read again when the order is sent. Callbacks
 * that can outlive the page hold it weakly and do nothing once it is gone.
 */
#include "appcentre/APPAuthorizeViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "appcentre/AppButton.h"
#include "appcentre/AppCentreLabel.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppGrantPress.h"
#include "appcentre/AppModel.h"
#include "appcentre/AppPageOpener.h"
#include "appcentre/AppPrice.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Utf16.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kAuthorizeGap = 10;
constexpr double kAuthorizeHeaderHeight = 70;
constexpr double kAuthorizeVersionHeight = 60;
// Used twice: addPermissions reserves this height before the button exists, and buildPage then
// gives it to the button. Both must use the same value, or the button no longer ends at the bottom
// of the visible area.
constexpr double kAuthorizeButtonHeight = 40;
constexpr int kAuthorizeEmptyCodeSeconds = 1;
constexpr int kAuthorizeFailureSeconds = 2;

// The white ground sets a block apart from the grey scroll view, which shows through the gaps left
// between blocks.
std::shared_ptr<ui::View> authorizeSection(ui::Rect frame) {
    auto section = ui::make<ui::View>(frame);
    section->setBackgroundColor(ui::Color::white());
    return section;
}

}  // namespace

// The observer is registered here and not with the views, so it may run before any alert exists;
// closeAlert accepts that. It holds the page weakly, so the registration does not keep the page
// alive.
void APPAuthorizeViewController::init() {
    BaseViewController::init();
    // An order placed elsewhere makes a pending confirmation pointless; it is only closed, never answered.
    observeNotification(AppCentreNotifications::kAddOrder,
                        [weak = std::weak_ptr<APPAuthorizeViewController>(selfAs(this))](const os::Notification&) {
                            if (const auto page = weak.lock()) {
                                page->closeAlert();
                            }
                        });
}

// The views are filled from model and recommendCode once, here, so both must be set before the
// view loads; a later change to them does not redraw the page.
void APPAuthorizeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    buildPage();
}

// A missing inapp_mode counts as 0, which means free. Without a model the text is empty.
std::string APPAuthorizeViewController::expensesLabelText() const {
    const std::string desc = model ? model->desc.value_or("") : std::string();
    if (!model || model->inapp_mode.value_or(0) == 0) {
        return desc;
    }
    return AppPrice::versionLine(desc, *model);
}

// Copies the pieces between full stops and puts the new ending after each: "A。B" gives "A;\r\nB",
// and "A。" gives "A;\r\n" because the rest after the last stop is empty. A text without a full
// stop comes back unchanged.
std::string APPAuthorizeViewController::authorityText() const {
    const std::string authority = model ? model->authority.value_or("") : std::string();
    static constexpr std::string_view kFullStop = "。";
    std::string text;
    std::size_t start = 0;
    for (std::size_t stop = authority.find(kFullStop); stop != std::string::npos;
         stop = authority.find(kFullStop, start)) {
        text += authority.substr(start, stop - start) + ";\r\n";
        // The full stop takes several bytes in UTF-8, so the search resumes after its whole
        // length; a step of one would leave part of the character in the next piece.
        start = stop + kFullStop.size();
    }
    return text + authority.substr(start);
}

void APPAuthorizeViewController::buildPage() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    scrollBgView_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, width, height - kNavigationBarHeight});
    scrollBgView_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    scrollBgView_->setBounces(false);
    // A tap on the page's background ends typing, which also leads to textFieldDidEndEditing and
    // so brings a lifted page back down.
    auto endEditing = ui::make<ui::TapGestureRecognizer>();
    endEditing->addTarget(this, [weak = std::weak_ptr<APPAuthorizeViewController>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto page = weak.lock()) {
            page->codeTextField_->resignFirstResponder();
        }
    });
    scrollBgView_->addGestureRecognizer(endEditing);
    view()->addSubview(scrollBgView_);

    // The order matters: each call needs the bottom edge returned by the one before. The header
    // fills 0 to 70, the version block 80 to 140, and the permissions start at 150.
    double y = addHeader(0);
    y = addVersion(y + kAuthorizeGap);
    y = addPermissions(y + kAuthorizeGap);

    const bool paid = model && model->inapp_mode.value_or(0) != 0;
    appauthorityButton_ = ui::make<ui::Button>(
        ui::Rect{kAuthorizeGap, y + kAuthorizeGap, width - 2 * kAuthorizeGap, kAuthorizeButtonHeight});
    appauthorityButton_->setCornerRadius(5);
    appauthorityButton_->setBackgroundImage(ui::Image::named("checkinnofree.png"));
    appauthorityButton_->setTitle(paid ? kPaidButtonTitle : kFreeButtonTitle);
    appauthorityButton_->addAction(ui::ControlEvent::TouchUpInside,
                                   [weak = std::weak_ptr<APPAuthorizeViewController>(selfAs(this))](ui::Control&) {
                                       if (const auto page = weak.lock()) {
                                           page->appauthorityButtonClick();
                                       }
                                   });
    scrollBgView_->addSubview(appauthorityButton_);
    const double bottom = appauthorityButton_->frame().maxY() + kAuthorizeGap;
    // The content is never shorter than the scroll view. When the blocks fit, both heights are
    // equal and nothing scrolls; long permissions push the button down and the content grows with
    // it.
    scrollBgView_->setContentSize({width, std::max(bottom, scrollBgView_->frame().height())});
}

double APPAuthorizeViewController::addHeader(double y) {
    const double width = ui::Screen::main().width();
    auto header = authorizeSection({0, y, width, kAuthorizeHeaderHeight});
    auto icon = ui::make<RemoteImageView>(ui::Rect{10, 15, 40, 40},
                                          ui::Image::named(AppButton::kPlaceholderImageName));
    icon->setImageForAllSDK_withDefaultImage(net::URL::withString(model ? model->logo.value_or("") : ""),
                                             ui::Image::named(AppButton::kPlaceholderImageName));
    header->addSubview(icon);
    const std::string name = model ? model->name.value_or("") : std::string();
    const ui::Font nameFont = ui::Font::boldSystem(14);
    // The width limit leaves 60 points on the left for the icon and 10 on the right.
    const ui::Size nameSize = FontSizeUtil::sizeOfString_withFont_withWidth(name, nameFont, width - 70);
    header->addSubview(makeAppCentreLabel({60, 15, nameSize.width, 20}, name, nameFont, ui::Color::darkGray()));
    header->addSubview(makeAppCentreLabel({60, 37, width - 70, 15},
                                      "开发者:" + (model ? model->author.value_or("") : std::string()),
                                      ui::Font::system(10), ui::Color::gray()));
    scrollBgView_->addSubview(header);
    return header->frame().maxY();
}

double APPAuthorizeViewController::addVersion(double y) {
    const double width = ui::Screen::main().width();
    auto section = authorizeSection({0, y, width, kAuthorizeVersionHeight});
    section->addSubview(makeAppCentreLabel({10, 5, 200, 25}, "应用版本", ui::Font::system(16), ui::Color::darkGray()));
    const std::string line = expensesLabelText();
    const ui::Font lineFont = ui::Font::system(12);
    // The label is sized from the plain line even when the coloured one replaces it below, so both
    // must carry the same text for the width to fit.
    const ui::Size lineSize = FontSizeUtil::sizeOfString_withFont_withWidth(line, lineFont, width - 50);
    auto expenses = makeAppCentreLabel({10, 32, lineSize.width, 20}, line, lineFont, ui::Color::darkGray());
    // True only when there is a model, which the dereference in the paid branch relies on.
    const bool paid = model && model->inapp_mode.value_or(0) != 0;
    if (paid) {
        expenses->setAttributedText(AppPrice::coloredVersionLine(model->desc.value_or(""), *model));
    } else {
        // The badge stands 5 points right of the measured text, so it moves with the length of the
        // description.
        auto badge = ui::make<ui::ImageView>(ui::Rect{expenses->frame().maxX() + 5, 37, 25, 10});
        badge->setImage(ui::Image::named(kFreeBadge));
        section->addSubview(badge);
    }
    section->addSubview(expenses);
    scrollBgView_->addSubview(section);
    return section->frame().maxY();
}

double APPAuthorizeViewController::addPermissions(double y) {
    const double width = ui::Screen::main().width();
    const std::string permissions = authorityText();
    const ui::Font permissionFont = ui::Font::system(12);
    const double textHeight =
        FontSizeUtil::sizeOfString_withFont_withWidth(permissions, permissionFont, width - 20).height;
    // The height starts at 0 because it depends on the measured text; it is set once the last
    // label is placed. Positions inside the section count from its own top, while y counts from
    // the top of the scroll content.
    auto section = authorizeSection({0, y, width, 0});
    section->addSubview(makeAppCentreLabel({10, 5, width - 20, 25}, "授权该应用获取以下信息:", ui::Font::system(16),
                                       ui::Color::darkGray()));
    auto text = makeAppCentreLabel({10, 35, width - 20, textHeight}, permissions, permissionFont, ui::Color::gray());
    text->setNumberOfLines(0);
    section->addSubview(text);

    double codeY = text->frame().maxY() + kAuthorizeGap;
    auto strip = ui::make<ui::View>(ui::Rect{0, codeY, width, kAuthorizeGap});
    strip->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    section->addSubview(strip);
    codeY += kAuthorizeGap + 10;
    section->addSubview(makeAppCentreLabel({10, codeY, 70, 25}, "推荐码:", ui::Font::boldSystem(15), ui::Color::black()));
    codeTextField_ = ui::make<ui::TextField>(ui::Rect{80, codeY, 120, 25});
    codeTextField_->setBorderStyle(ui::TextFieldBorderStyle::Line);
    codeTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
    codeTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
    if (AppPageOpener::isPresent(recommendCode)) {
        codeTextField_->setText(*recommendCode);
    }
    codeTextField_->addAction(ui::ControlEvent::EditingChanged,
                              [weak = std::weak_ptr<APPAuthorizeViewController>(selfAs(this))](ui::Control&) {
                                  if (const auto page = weak.lock()) {
                                      page->cutCode();
                                  }
                              });
    section->addSubview(codeTextField_);
    codeY += 25 + 5;
    section->addSubview(
        makeAppCentreLabel({10, codeY, width - 20, 20}, kCodeHint, ui::Font::system(12), ui::Color::hex("E2895B")));
    const double visibleBottom = ui::Screen::main().height() - kNavigationBarHeight;
    ui::Rect frame = section->frame();
    // Takes the larger of what the labels need and what fills the screen down to the button. With
    // 504 visible points, y at 150 and text 40 high, the labels need 165 but 504 - 150 - 40 - 20 =
    // 294 wins: the section ends at 444, the button runs from 454 to 494, and the last gap ends at
    // 504.
    frame.size.height = std::max(codeY + 20 + kAuthorizeGap, visibleBottom - y - kAuthorizeButtonHeight - 2 * kAuthorizeGap);
    section->setFrame(frame);
    scrollBgView_->addSubview(section);
    return section->frame().maxY();
}

// Runs after each edit, so pasted text is cut as well: 12 digits keep the first 10. The length is
// counted in UTF-16 units, not bytes.
void APPAuthorizeViewController::cutCode() {
    const std::string& code = codeTextField_->text();
    if (Utf16::length(code) > kCodeLength) {
        codeTextField_->setText(Utf16::prefix(code, kCodeLength));
    }
}

void APPAuthorizeViewController::textFieldDidBeginEditing(ui::TextField&) {
    liftView(-kKeyboardLift);
}

void APPAuthorizeViewController::textFieldDidEndEditing(ui::TextField&) {
    liftView(kKeyboardLift);
}

// Moves the view relative to where it is, so each lift needs its matching drop: from 0 to -200
// when typing begins and back to 0 when it ends. Screens of other heights stay put.
void APPAuthorizeViewController::liftView(double by) {
    const double height = ui::Screen::main().height();
    if (height == 568 || height == 480) {
        ui::Rect frame = view()->frame();
        frame.origin.y += by;
        view()->setFrame(frame);
    }
}

// Nothing is sent from here. An empty code stops with a tip; otherwise the alert is kept in alert_
// so that closeAlert can take it down later.
void APPAuthorizeViewController::appauthorityButtonClick() {
    if (codeTextField_->text().empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kEmptyCodeTip, view(),
                                                                        kAuthorizeEmptyCodeSeconds);
        return;
    }
    alert_ = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(kConfirmTitle, kConfirmText, "取消",
                                                                             std::string("确定"));
    alert_->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert_->show();
}

// Index 1 confirms; any other index only closes the alert.
void APPAuthorizeViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    if (index == 1) {
        sendOrder();
    }
    closeAlert();
}

// Clearing alert_ makes a second call harmless, which matters because both an answer and the order
// notification lead here.
void APPAuthorizeViewController::closeAlert() {
    if (alert_) {
        alert_->removeFromSuperview();
        alert_.reset();
    }
}

// The code is read from the field now, not when the button was pressed. The success block keeps
// its own copy of the press, since the local one is gone by the time the reply arrives.
void APPAuthorizeViewController::sendOrder() {
    const std::string appId = model && model->appId ? std::to_string(*model->appId) : std::string();
    // One order of the app at a time, even from this page opened anew while the first is out.
    const auto press = pressToChangeAppGrant(appId);
    if (!press) {
        return;
    }
    const std::weak_ptr<APPAuthorizeViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getCompanyAppGrantWithAppID_Type_serviceID_recommendCode_successBlock_failedBlock(
            appId, kOrderType, model ? model->serviceId.value_or("") : std::string(), codeTextField_->text(),
            [press = *press, weak](const nlohmann::json& reply) {
                // Ended before the page is looked up, so the press is released even when the page
                // has been closed in the meantime.
                press.end();
                // The order's owner has announced it (AppGrantChanges); a refusal reaches the user as the
                // server's own words.
                if (const auto page = weak.lock()) {
                    page->handleReply(reply);
                }
            },
            press->bind(weak, [](APPAuthorizeViewController& page, const ApiOperationPtr&, const ApiError&) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNetworkFailure, page.view(),
                                                                                kAuthorizeFailureSeconds);
            }));
}

void APPAuthorizeViewController::handleReply(const nlohmann::json& reply) {
    // Fetched before the delegate is told, because the delegate may take this page off the stack,
    // and the check below still needs the controller it was on.
    const auto navigation = navigationController();
    if (const auto listener = delegate.lock()) {
        listener->refreshWithTip(AppCentreReply::message(reply));
    }
    // The payment page takes this page away itself when it hears the report.
    if (navigation && navigation->topViewController() == selfAs(static_cast<ui::ViewController*>(this))) {
        // Popped only while this page is on top; otherwise the call would remove whichever page
        // is. This happens even when no delegate is left to hear the message.
        navigation->popViewController(false);
    }
}

}  // namespace lumesca
