/*
 * Assembles the composer screen from plain views and returns the parts its owner needs later.
 * makeComposerView() stacks the bar, the recipients line and the body from top to bottom, sized
 * from the main screen's bounds at the time of the call. The recipients label comes back without
 * text; the owner fills it, using recipientsLine() for the wording.
 */
#include "platform/sdk/ComposerView.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace sdk {
namespace {

constexpr double kComposerBarHeight = 64;
constexpr double kRecipientsHeight = 44;

std::shared_ptr<ui::Button> makeBarButton(const std::string& title, ui::Rect frame,
                                          std::function<void()> action) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::blue());
    // The action is called unchecked, and an empty std::function would throw, so callers must pass
    // a real one.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    return button;
}

}  // namespace

std::string recipientsLine(const std::vector<std::string>& recipients) {
    std::string text = "收件人:";
    for (const auto& recipient : recipients) {
        // The space goes before each name, so "a" and "b" give "收件人: a b" and an empty list gives
        // the bare prefix.
        text += " " + recipient;
    }
    return text;
}

ComposerView makeComposerView(const std::string& body, std::function<void()> onCancel,
                              std::function<void()> onSend) {
    const ui::Rect screen = ui::Screen::main().bounds();
    ComposerView composer;
    composer.root = ui::make<ui::View>(screen);
    composer.root->setBackgroundColor(ui::Color::white());

    auto bar = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), kComposerBarHeight});
    bar->setBackgroundColor(ui::Color::white(0.97));
    bar->addSubview(makeBarButton("取消", {8, 20, 60, 44}, std::move(onCancel)));
    // The 68 is the button's width of 60 plus a margin of 8, matching the left button.
    bar->addSubview(makeBarButton("发送", {screen.width() - 68, 20, 60, 44}, std::move(onSend)));
    composer.root->addSubview(bar);

    composer.recipients =
        ui::make<ui::Label>(ui::Rect{8, kComposerBarHeight, screen.width() - 16, kRecipientsHeight});
    composer.root->addSubview(composer.recipients);

    const double bodyTop = kComposerBarHeight + kRecipientsHeight;
    // The body takes what is left below 64 + 44 = 108, so a screen 480 high gives it 372.
    composer.body = ui::make<ui::TextView>(ui::Rect{0, bodyTop, screen.width(), screen.height() - bodyTop});
    composer.body->setText(body);
    composer.root->addSubview(composer.body);
    return composer;
}

}  // namespace sdk
