#include "ScreenPrinter.h"

#include <unistd.h>

#include <fmt/format.h>

#include "platform/os/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace lumesca::app {
namespace {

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

void ScreenPrinter::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

ScreenPrinter::ScreenPrinter() {
    const int copy = ::dup(STDOUT_FILENO);
    if (copy < 0) {
        return;
    }
    out_.reset(::fdopen(copy, "w"));
    if (!out_) {
        ::close(copy);
    }
}

ScreenPrinter::~ScreenPrinter() {
    stop();
}

void ScreenPrinter::start() {
    check();
    timer_ = os::Timer::scheduled(kCheckInterval, true, [this](os::Timer&) { check(); });
}

void ScreenPrinter::stop() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

std::shared_ptr<ui::ViewController> ScreenPrinter::topScreen(const ui::Window& window) {
    auto screen = window.rootViewController();
    while (screen) {
        std::shared_ptr<ui::ViewController> next = screen->presentedViewController();
        if (!next) {
            if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
                next = stack->topViewController();
            } else if (const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen)) {
                next = tabs->selectedViewController();
            }
        }
        if (!next) {
            break;
        }
        screen = std::move(next);
    }
    return screen;
}

std::string ScreenPrinter::viewTreeText(const ui::View& view) {
    std::string text;
    appendView(view, 0, text);
    return text;
}

void ScreenPrinter::check() {
    const auto window = ui::Window::keyWindow();
    if (!out_ || !window) {
        return;
    }
    const auto top = topScreen(*window);
    if (printedOnce_ && top == shown_.lock()) {
        return;
    }
    printedOnce_ = true;
    shown_ = top;
    print(*window, top.get());
}

void ScreenPrinter::print(ui::Window& window, const ui::ViewController* top) {
    window.layoutIfNeeded();
    const std::string text =
        fmt::format("screen: {}\n{}\n", top ? top->className() : std::string("none"), viewTreeText(window));
    std::fputs(text.c_str(), out_.get());
    std::fflush(out_.get());
}

}  // namespace lumesca::app
