/*
 * Gives tests one object that shows a screen in a window, finds views in it, touches them and
 * moves time on. Searches go through the finder owned by the finger, so finding and touching look
 * at the same window. Time belongs to the main run loop, which the driver shares with whatever
 * else is scheduled there. A failing test can print the view tree as text.
 */
#include "support/UiDriver.h"

#include <fmt/format.h>

#include "platform/os/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace lumesca::test {
namespace {

// Writes the view before its children, two spaces deeper per level, so a grandchild of the
// starting view is indented by four. Text, colour, tag and the other extras appear just when they
// differ from the plain case, which keeps the lines short.
void dumpInto(const ui::View& view, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += fmt::format("{} {}", view.className(), ui::toString(view.frame()));
    if (const auto text = view.displayedText(); !text.empty()) {
        out += fmt::format(" \"{}\"", text);
    }
    if (view.backgroundColor()) {
        out += " bg=" + view.backgroundColor()->hexText();
    }
    if (view.tag() != 0) {
        out += fmt::format(" tag={}", view.tag());
    }
    if (!view.accessibilityIdentifier().empty()) {
        out += " id=" + view.accessibilityIdentifier();
    }
    if (view.isHidden()) {
        out += " hidden";
    }
    if (view.alpha() < 1.0) {
        out += fmt::format(" alpha={:g}", view.alpha());
    }
    out += '\n';
    for (const auto& child : view.subviews()) {
        dumpInto(*child, depth + 1, out);
    }
}

}  // namespace

// The finger is built from window_, so window_ must stay declared before finger_ in the class:
// members are initialised in declaration order. The root is in place before the window is shown.
UiDriver::UiDriver(std::shared_ptr<ui::ViewController> root)
    : window_(ui::make<ui::Window>(ui::Screen::main().bounds())), finger_(window_) {
    if (root) {
        window_->setRootViewController(std::move(root));
    }
    window_->makeKeyAndVisible();
}

void UiDriver::setRoot(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
}

std::shared_ptr<ui::ViewController> UiDriver::topViewController() const {
    return finder().topViewController();
}

std::vector<std::shared_ptr<ui::View>> UiDriver::visibleViews() const {
    return finder().visibleViews();
}

std::shared_ptr<ui::View> UiDriver::findByText(std::string_view text) const {
    return finder().findByText(text);
}

std::vector<std::shared_ptr<ui::View>> UiDriver::findAllByText(std::string_view text) const {
    return finder().findAllByText(text);
}

std::shared_ptr<ui::View> UiDriver::findByTag(int tag) const {
    return finder().findByTag(tag);
}

std::shared_ptr<ui::View> UiDriver::findByClassName(std::string_view className) const {
    return finder().findByClassName(className);
}

std::shared_ptr<ui::View> UiDriver::findByPath(std::string_view path) const {
    return finder().findByPath(path);
}

bool UiDriver::tap(const std::shared_ptr<ui::View>& view) {
    return finger_.tap(view);
}

// Presses, lets the clock run while the finger is down, then lifts it through the recognizer that
// took the press. If none took it, returns false at once and no time passes.
bool UiDriver::longPress(const std::shared_ptr<ui::View>& view, double seconds) {
    const auto recognizer = finger_.pressDown(view);
    if (!recognizer) {
        return false;
    }
    advance(seconds);
    recognizer->simulatePressUp();
    return true;
}

bool UiDriver::swipe(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction) {
    return finger_.swipe(view, direction);
}

bool UiDriver::drag(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction) {
    return finger_.drag(view, direction);
}

bool UiDriver::pinch(const std::shared_ptr<ui::View>& view, double scale) {
    return finger_.pinch(view, scale);
}

bool UiDriver::type(const std::shared_ptr<ui::View>& input, std::string_view text) {
    return finger_.type(input, text);
}

void UiDriver::shake() {
    finger_.shake();
}

void UiDriver::shakeBegin() {
    finger_.shakeBegin();
}

void UiDriver::shakeEnd() {
    finger_.shakeEnd();
}

void UiDriver::shakeCancel() {
    finger_.shakeCancel();
}

std::shared_ptr<ui::Alert> UiDriver::visibleAlert() const {
    return finger_.visibleAlert();
}

bool UiDriver::answerAlert(std::string_view buttonTitle) {
    return finger_.answerAlert(buttonTitle);
}

// Moves the main run loop itself, so timers that don't belong to this window are affected too.
void UiDriver::advance(double seconds) {
    os::RunLoop::main().advance(seconds);
}

void UiDriver::runPending() {
    os::RunLoop::main().runPending();
}

// Lays out the whole window first, even when asked for a single view, so that the printed frames
// don't predate a pending layout. A null view means the window.
std::string UiDriver::dump(const std::shared_ptr<ui::View>& view) const {
    window_->layoutIfNeeded();
    return dumpViewTree(view ? *view : *window_);
}

std::string dumpViewTree(const ui::View& view) {
    std::string out;
    dumpInto(view, 0, out);
    return out;
}

}  // namespace lumesca::test
