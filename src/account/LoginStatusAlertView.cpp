/*
 * Builds a small notice with four tagged text lines and a confirm button, and shows it centred on
 * a half-transparent layer over the key window's first subview. The static maker creates it, fills
 * the lines through the setters and then shows it. The setters find their labels by tag, so the
 * lines laid out in init must exist before a value is set. Confirming removes the layer and the
 * notice with it.
 */
#include "account/LoginStatusAlertView.h"

#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace lumesca {

namespace {

constexpr double kLineInset = 20;
constexpr double kLineHeight = 30;
constexpr double kFirstLineTop = 40;
constexpr double kStatusAlertButtonHeight = 44;

}  // namespace

LoginStatusAlertView::LoginStatusAlertView(ui::Rect frame) : ui::View(frame) {}

void LoginStatusAlertView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::white());
    setCornerRadius(6);
    const double width = frame().size.width;
    // The lines start at 40, 70, 100 and 130 and end at 160. In the default 230 high frame the
    // button starts at 230 - 44 - 15 = 171, so a fifth line would run into it.
    double top = kFirstLineTop;
    for (const int tag : {kRegisterTimeTag, kAccountTag, kSubmitTimeTag, kRoleTag}) {
        auto line = ui::make<ui::Label>(ui::Rect{kLineInset, top, width - 2 * kLineInset, kLineHeight});
        line->setTag(tag);
        line->setFont(ui::Font::system(15));
        line->setTextColor(ui::Color::hex("333333"));
        addSubview(line);
        top += kLineHeight;
    }
    auto confirm = ui::make<ui::Button>(ui::Rect{kLineInset, frame().size.height - kStatusAlertButtonHeight - 15,
                                                 width - 2 * kLineInset, kStatusAlertButtonHeight});
    confirm->setTitle("确定");
    confirm->setTitleColor(ui::Color::white());
    confirm->setBackgroundColor(ui::Color::hex("00A67E"));
    confirm->addTarget(selfAs(this), &LoginStatusAlertView::confrimAction, ui::ControlEvent::TouchUpInside);
    addSubview(confirm);
}

std::shared_ptr<LoginStatusAlertView> LoginStatusAlertView::show_isTeacher(const std::string& createDate,
                                                                           bool isTeacher) {
    auto notice = ui::make<LoginStatusAlertView>();
    notice->setCreateDate(createDate);
    notice->setIsTeacher(isTeacher);
    notice->show();
    return notice;
}

void LoginStatusAlertView::setLine(int tag, const std::string& text) {
    // A tag with no label behind it is skipped silently; the setters still keep their value in the
    // field.
    if (auto line = std::dynamic_pointer_cast<ui::Label>(viewWithTag(tag))) {
        line->setText(text);
    }
}

void LoginStatusAlertView::setCreateDate(std::string createDate) {
    createDate_ = std::move(createDate);
    setLine(kRegisterTimeTag, "注册时间：" + createDate_);
    setLine(kAccountTag, "注册账号：" + LoginUserUtil::accountOfCurrentLoginer().value_or(""));
    setLine(kSubmitTimeTag, "提交审核：" + createDate_);
}

void LoginStatusAlertView::setIsTeacher(bool isTeacher) {
    isTeacher_ = isTeacher;
    setLine(kRoleTag, std::string("账号角色：") + (isTeacher_ ? "教师" : "家长"));
}

void LoginStatusAlertView::show() {
    const auto window = ui::Window::keyWindow();
    // With nothing to attach to, the notice stays off screen, yet show_isTeacher still returns it
    // filled.
    if (!window || window->subviews().empty()) {
        return;
    }
    const auto& screen = ui::Screen::main();
    auto dimming = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), screen.height()});
    dimming->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    // The layer starts at 0,0, so its centre is the same point in its own coordinates, where the
    // notice is placed.
    setCenter(dimming->center());
    dimming->addSubview(selfAs(this));
    window->subviews().front()->addSubview(dimming);
}

void LoginStatusAlertView::confrimAction(ui::Control& /*sender*/) {
    if (auto dimming = superview()) {
        dimming->removeFromSuperview();
    }
}

}  // namespace lumesca
