#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Finger.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFinder.h"

namespace ui {
class Alert;
class ViewController;
class Window;
}  // namespace ui

namespace lumesca::test {

// Drives screens the way a person does: finds what is on screen by its text, tag, class or accessibility
// path, taps, types, swipes and answers alerts, and lets time pass on the manual clock. Searches look at
// what shows: the top screen and everything laid over it (alerts, HUDs), skipping hidden views. Finding and
// touching are the platform's (ui::ViewFinder, ui::Finger), the same the executable's scripted finger uses;
// this adds the manual clock and the tests' conveniences.
class UiDriver {
  public:
    // Puts `root` (if any) in a new key window of the screen's size.
    explicit UiDriver(std::shared_ptr<ui::ViewController> root = nullptr);

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    void setRoot(std::shared_ptr<ui::ViewController> root);
    std::shared_ptr<ui::ViewController> topViewController() const;

    // Finding. The first match in tree order (front-most overlay first), or null.
    std::shared_ptr<ui::View> findByText(std::string_view text) const;
    std::shared_ptr<ui::View> findByTag(int tag) const;
    std::shared_ptr<ui::View> findByClassName(std::string_view className) const;
    // Accessibility identifiers separated by "/", each below the one before (not necessarily directly).
    std::shared_ptr<ui::View> findByPath(std::string_view path) const;
    std::vector<std::shared_ptr<ui::View>> findAllByText(std::string_view text) const;
    template <class T>
    std::vector<std::shared_ptr<T>> findAll() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& view : visibleViews()) {
            if (auto typed = std::dynamic_pointer_cast<T>(view)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <class T>
    std::shared_ptr<T> find() const {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }

    // Acting. Each returns false when a person could not do it (hidden, covered, disabled, nothing there).
    bool tap(const std::shared_ptr<ui::View>& view);
    bool tapText(std::string_view text) { return tap(findByText(text)); }
    bool longPress(const std::shared_ptr<ui::View>& view, double seconds);
    bool swipe(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction);
    bool drag(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction);
    bool pinch(const std::shared_ptr<ui::View>& view, double scale);
    // Types into a text field or text view character by character, through its delegate.
    bool type(const std::shared_ptr<ui::View>& input, std::string_view text);
    void shake();
    // The halves of a shake, for screens that act between its start and its end: each goes to the first
    // responder (or the top controller), as shake() does.
    void shakeBegin();
    void shakeEnd();
    void shakeCancel();

    std::shared_ptr<ui::Alert> visibleAlert() const;
    // Presses the button with this title on the front-most alert.
    bool answerAlert(std::string_view buttonTitle);

    // Time.
    void advance(double seconds);
    void runPending();

    // The window's tree (or `view`'s) as indented text, for failure messages.
    std::string dump(const std::shared_ptr<ui::View>& view = nullptr) const;

    // Every shown view, front-most root first, each root in tree order.
    std::vector<std::shared_ptr<ui::View>> visibleViews() const;

  private:
    const ui::ViewFinder& finder() const { return finger_.finder(); }

    std::shared_ptr<ui::Window> window_;
    ui::Finger finger_;
};

// One view tree as indented text: class, frame, text, colour, hidden, tag.
std::string dumpViewTree(const ui::View& view);

}  // namespace lumesca::test
