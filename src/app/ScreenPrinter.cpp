/*
 * Turns the key window into text: a recursive walk writes one line for each view, a parent before
 * its children, and the result goes out in one write together with the top screen's class and the
 * status bar's state. printNow lays the window out first, so that pending layout shows in the
 * printed frames; print takes the window as it finds it.
 */
#include "ScreenPrinter.h"

#include <unistd.h>

#include <fmt/format.h>

#include "TopScreenWatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace lumesca::app {
namespace {

// Appends to `out`, indented by two spaces a level, so a view at depth 2 starts after four. Parts
// that are empty, unset or zero are left out of the line, and a hidden view is marked but still
// walked with its children.
void appendView(const ui::View& view, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += fmt::format("{} {}", view.className(), ui::toString(view.frame()));
    if (const auto text = view.displayedText(); !text.empty()) {
        out += fmt::format(" \"{}\"", text);
    }
    // Pictures and screens have no text of their own: their names tell what shows and whose it is.
    if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
        imageView && imageView->image() && !imageView->image()->name().empty()) {
        out += fmt::format(" image={}", imageView->image()->name());
    }
    if (const auto owner = view.viewController()) {
        out += fmt::format(" screen={}", owner->className());
    }
    if (view.tag() != 0) {
        out += fmt::format(" tag={}", view.tag());
    }
    if (view.isHidden()) {
        out += " hidden";
    }
    out += '\n';
    for (const auto& child : view.subviews()) {
        appendView(*child, depth + 1, out);
    }
}

}  // namespace

ScreenPrinter::ScreenPrinter() : out_(STDOUT_FILENO) {}

std::string ScreenPrinter::viewTreeText(const ui::View& view) {
    std::string text;
    appendView(view, 0, text);
    return text;
}

std::string ScreenPrinter::statusBarText() {
    const auto& application = ui::Application::shared();
    const bool light = application.statusBarStyle() == ui::Application::StatusBarStyle::LightContent;
    return fmt::format("status bar: {}, {}", application.isStatusBarHidden() ? "hidden" : "shown",
                       light ? "light" : "dark");
}

void ScreenPrinter::printNow() {
    if (const auto window = ui::Window::keyWindow()) {
        window->layoutIfNeeded();
        print(*window, TopScreenWatcher::topScreen(*window).get());
    }
}

void ScreenPrinter::print(ui::Window& window, const ui::ViewController* top) {
    // `top` is null when the window shows no screen, and the line then names "none".
    out_.write(fmt::format("screen: {}\n{}\n{}\n", top ? top->className() : std::string("none"), statusBarText(),
                           viewTreeText(window)));
}

}  // namespace lumesca::app
