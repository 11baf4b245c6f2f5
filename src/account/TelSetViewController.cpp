/*
 * Lays out a form of three input bands with a code button and a confirm button, and closes the
 * keyboard on a tap on the background. viewDidLoad builds everything once, stacking the bands by
 * index under the navigation bar and keeping their text fields in members. Those members are what
 * the tap handler later works on, through resign.
 */
#include "account/TelSetViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(TelSetViewController)

void TelSetViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("手机设置");
    m_nameInput = addTelBand(0, "register_account_icon@2x", "请输入手机号码:");
    m_pwdInput = addTelBand(1, nullptr, "请输入验证码:");
    m_input3 = addTelBand(2, "pwd_icon_on@2x", "请输入当前密码");

    const double width = ui::Screen::main().width();
    // Lies over the right end of the second band: one band height down, plus 10, centres its
    // height of 30 in the band's 50. It is added after the bands so that it is drawn above them.
    auto getCode =
        ui::make<ui::Button>(ui::Rect{width - 110, kNavigationBarHeight + kBandHeight + 10, 100, 30});
    getCode->setTitle("获取验证码");
    getCode->addTarget(selfAs(this), &TelSetViewController::getCodeBtnClicked,
                       ui::ControlEvent::TouchUpInside);
    view()->addSubview(getCode);

    // Starts 30 below the last band: three bands of 50 plus 30 put it 180 under the navigation
    // bar.
    auto confirm =
        ui::make<ui::Button>(ui::Rect{30, kNavigationBarHeight + 3 * kBandHeight + 30, width - 60, 40});
    confirm->setTitle("确定");
    confirm->setBackgroundImage(ui::Image::named("loginBtnBg@2x"));
    confirm->addTarget(selfAs(this), &TelSetViewController::confirmBtnClicked,
                       ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirm);

    auto backgroundTap = ui::make<ui::TapGestureRecognizer>();
    backgroundTap->addTarget(selfAs(this), &TelSetViewController::backgroundTapped);
    view()->addGestureRecognizer(backgroundTap);
}

// Builds one row and returns its field, which the view tree and the caller then share. Index 2,
// for example, starts 100 below the navigation bar. A null iconName leaves out the picture, but
// the field still starts at 80, so the inputs line up across the rows.
std::shared_ptr<ui::TextField> TelSetViewController::addTelBand(int index, const char* iconName,
                                                                const char* placeholder) {
    const double width = ui::Screen::main().width();
    // One point wider than the screen on each side, so the band's left and right edges fall
    // outside it.
    auto band =
        ui::make<ui::View>(ui::Rect{-1, kNavigationBarHeight + index * kBandHeight, width + 2, kBandHeight});
    band->setBackgroundColor(ui::Color::white());
    if (iconName) {
        auto icon = ui::make<ui::ImageView>(ui::Rect{30, 14, 18, 22});
        icon->setImage(ui::Image::named(iconName));
        band->addSubview(icon);
    }
    auto field = ui::make<ui::TextField>(ui::Rect{80, 10, width - 80, 30});
    field->setPlaceholder(placeholder);
    band->addSubview(field);
    view()->addSubview(band);
    return field;
}

void TelSetViewController::getCodeBtnClicked(ui::Control& /*sender*/) {}

void TelSetViewController::confirmBtnClicked(ui::Control& /*sender*/) {}

void TelSetViewController::backgroundTapped(ui::GestureRecognizer& /*recognizer*/) {
    resign();
}

// Asks all three fields, so it need not know which one is being edited. The fields are null until
// viewDidLoad has built them, so it must not be called earlier.
void TelSetViewController::resign() {
    m_nameInput->resignFirstResponder();
    m_pwdInput->resignFirstResponder();
    m_input3->resignFirstResponder();
}

}  // namespace lumesca
