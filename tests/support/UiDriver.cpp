#include "support/UiDriver.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "platform/os/RunLoop.h"
#include "platform/ui/Alert.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace lumesca::test {
namespace {

void collectShown(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
    if (view->isHidden()) {
        return;
    }
    out.push_back(view);
    for (const auto& child : view->subviews()) {
        collectShown(child, out);
    }
}

template <class Recognizer>
std::shared_ptr<Recognizer> recognizerAbove(const std::shared_ptr<ui::View>& view,
                                            const std::function<bool(Recognizer&)>& accepts = nullptr) {
    for (auto current = view; current; current = current->superview()) {
        for (const auto& candidate : current->gestureRecognizers()) {
            if (auto typed = std::dynamic_pointer_cast<Recognizer>(candidate);
                typed && typed->isEnabled() && (!accepts || accepts(*typed))) {
                return typed;
            }
        }
    }
    return nullptr;
}

ui::Point centerOf(const ui::View& view) {
    return view.bounds().center();
}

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

UiDriver::UiDriver(std::shared_ptr<ui::ViewController> root) {
    window_ = ui::make<ui::Window>(ui::Screen::main().bounds());
    if (root) {
        window_->setRootViewController(std::move(root));
    }
    window_->makeKeyAndVisible();
}

void UiDriver::setRoot(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
}

std::shared_ptr<ui::ViewController> UiDriver::topViewController() const {
    return window_->topViewController();
}

std::vector<std::shared_ptr<ui::View>> UiDriver::visibleViews() const {
    window_->layoutIfNeeded();
    const auto& layers = window_->subviews();
    std::size_t first = 0;
    if (const auto top = topViewController(); top && top->isViewLoaded()) {
        const auto at = std::find(layers.begin(), layers.end(), top->viewIfLoaded());
        if (at != layers.end()) {
            first = static_cast<std::size_t>(at - layers.begin());
        }
    }
    std::vector<std::shared_ptr<ui::View>> shown;
    for (std::size_t index = layers.size(); index > first; --index) {
        collectShown(layers[index - 1], shown);
    }
    return shown;
}

std::shared_ptr<ui::View> UiDriver::findByText(std::string_view text) const {
    auto all = findAllByText(text);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<ui::View>> UiDriver::findAllByText(std::string_view text) const {
    std::vector<std::shared_ptr<ui::View>> found;
    for (const auto& view : visibleViews()) {
        if (view->displayedText() == text) {
            found.push_back(view);
        }
    }
    return found;
}

std::shared_ptr<ui::View> UiDriver::findByTag(int tag) const {
    for (const auto& view : visibleViews()) {
        if (view->tag() == tag) {
            return view;
        }
    }
    return nullptr;
}

std::shared_ptr<ui::View> UiDriver::findByClassName(std::string_view className) const {
    for (const auto& view : visibleViews()) {
        if (view->className() == className) {
            return view;
        }
    }
    return nullptr;
}

std::shared_ptr<ui::View> UiDriver::findByPath(std::string_view path) const {
    std::vector<std::shared_ptr<ui::View>> scope = visibleViews();
    std::shared_ptr<ui::View> current;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto at = std::find_if(scope.begin(), scope.end(), [&](const auto& view) {
            return view->accessibilityIdentifier() == part && (!current || view->isDescendantOf(*current));
        });
        if (at == scope.end()) {
            return nullptr;
        }
        current = *at;
    }
    return current;
}

bool UiDriver::reachable(const std::shared_ptr<ui::View>& view) const {
    if (!view || view->window() != window_) {
        return false;
    }
    // Shown all the way up; a view that takes no touches itself (a label) passes them to what is under it.
    for (auto current = view; current; current = current->superview()) {
        if (current->isHidden() || current->alpha() < 0.01 ||
            (current != view && !current->isUserInteractionEnabled())) {
            return false;
        }
    }
    window_->layoutIfNeeded();
    const ui::Point point = view->convertPoint(centerOf(*view), window_.get());
    const auto hit = window_->hitTest(point);
    return hit && (hit == view || hit->isDescendantOf(*view) || view->isDescendantOf(*hit));
}

bool UiDriver::tap(const std::shared_ptr<ui::View>& view) {
    if (!reachable(view)) {
        return false;
    }
    const auto keepAlive = view;
    if (auto input = std::dynamic_pointer_cast<ui::TextInput>(view)) {
        return input->focus();
    }
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) {
        if (!control->isEnabled()) {
            return false;
        }
        control->touchDown(centerOf(*control));
        control->touchUp(centerOf(*control));
        return true;
    }
    if (auto recognizer = recognizerAbove<ui::TapGestureRecognizer>(
            view, [](ui::TapGestureRecognizer& tap) { return tap.numberOfTapsRequired() == 1; })) {
        return recognizer->simulateTap(recognizer->view()->convertPointFrom(centerOf(*view), view.get()));
    }
    // A plain view inside a control (a button's label) taps the control; inside a row, the row.
    for (auto current = view; current; current = current->superview()) {
        if (current != view && std::dynamic_pointer_cast<ui::Control>(current)) {
            return tap(current);
        }
        if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(current)) {
            auto table = std::dynamic_pointer_cast<ui::TableView>(cell->superview());
            const auto path = table ? table->indexPathForCell(*cell) : std::nullopt;
            return path && table->tapRow(*path);
        }
        if (auto cell = std::dynamic_pointer_cast<ui::CollectionViewCell>(current)) {
            auto collection = std::dynamic_pointer_cast<ui::CollectionView>(cell->superview());
            const auto path = collection ? collection->indexPathForCell(*cell) : std::nullopt;
            return path && collection->tapItem(*path);
        }
    }
    return false;
}

bool UiDriver::longPress(const std::shared_ptr<ui::View>& view, double seconds) {
    if (!reachable(view)) {
        return false;
    }
    auto recognizer = recognizerAbove<ui::LongPressGestureRecognizer>(view);
    if (!recognizer) {
        return false;
    }
    recognizer->simulatePressDown(centerOf(*view));
    advance(seconds);
    recognizer->simulatePressUp();
    return true;
}

bool UiDriver::swipe(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction) {
    if (!reachable(view)) {
        return false;
    }
    auto recognizer =
        recognizerAbove<ui::SwipeGestureRecognizer>(view, [direction](ui::SwipeGestureRecognizer& swipe) {
            return (swipe.direction() & static_cast<unsigned>(direction)) != 0;
        });
    return recognizer && recognizer->simulateSwipe(direction, centerOf(*view));
}

bool UiDriver::pinch(const std::shared_ptr<ui::View>& view, double scale) {
    if (!reachable(view)) {
        return false;
    }
    auto recognizer = recognizerAbove<ui::PinchGestureRecognizer>(view);
    return recognizer && recognizer->simulatePinch(scale, centerOf(*view));
}

bool UiDriver::type(const std::shared_ptr<ui::View>& input, std::string_view text) {
    auto target = std::dynamic_pointer_cast<ui::TextInput>(input);
    if (!target || !reachable(input) || !target->focus()) {
        return false;
    }
    target->typeText(text);
    return true;
}

void UiDriver::shake() {
    std::shared_ptr<ui::Responder> target = window_->firstResponder();
    if (!target) {
        target = topViewController();
    }
    if (target) {
        target->motionBegan(ui::MotionType::Shake);
        target->motionEnded(ui::MotionType::Shake);
    }
}

std::shared_ptr<ui::Responder> UiDriver::motionTarget() const {
    std::shared_ptr<ui::Responder> target = window_->firstResponder();
    return target ? target : topViewController();
}

void UiDriver::shakeBegin() {
    if (const auto target = motionTarget()) {
        target->motionBegan(ui::MotionType::Shake);
    }
}

void UiDriver::shakeEnd() {
    if (const auto target = motionTarget()) {
        target->motionEnded(ui::MotionType::Shake);
    }
}

void UiDriver::shakeCancel() {
    if (const auto target = motionTarget()) {
        target->motionCancelled(ui::MotionType::Shake);
    }
}

std::shared_ptr<ui::Alert> UiDriver::visibleAlert() const {
    const auto alerts = ui::Alert::visibleAlerts(window_);
    return alerts.empty() ? nullptr : alerts.back();
}

bool UiDriver::answerAlert(std::string_view buttonTitle) {
    const auto alert = visibleAlert();
    return alert && alert->pressButton(buttonTitle);
}

void UiDriver::advance(double seconds) {
    os::RunLoop::main().advance(seconds);
}

void UiDriver::runPending() {
    os::RunLoop::main().runPending();
}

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
