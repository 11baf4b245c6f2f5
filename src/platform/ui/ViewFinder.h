#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class View;
class ViewController;
class Window;

// What a person sees in one window: the top screen and everything laid over it (alerts, HUDs), skipping
// hidden views, and whether a touch would reach a given view. Shared by the scripted finger of the
// executable and the test driver, so both find what a person would find.
class ViewFinder {
  public:
    explicit ViewFinder(std::shared_ptr<Window> window) : window_(std::move(window)) {}

    const std::shared_ptr<Window>& window() const { return window_; }
    // The controller on top of everything: the root's deepest presented controller.
    std::shared_ptr<ViewController> topViewController() const;

    // Every shown view, front-most root first, each root in tree order.
    std::vector<std::shared_ptr<View>> visibleViews() const;
    // Of those, the ones a person can actually see: not wholly outside the window or a clipping ancestor,
    // not faded out, and not wholly under an opaque view drawn after them (a side menu behind the screen
    // that slides over it). In the order of visibleViews().
    std::vector<std::shared_ptr<View>> seenViews() const;
    // The texts of seenViews(), each once.
    std::vector<std::string> seenTexts() const;

    // The first match in tree order (front-most overlay first), or null.
    std::shared_ptr<View> findByText(std::string_view text) const;
    std::vector<std::shared_ptr<View>> findAllByText(std::string_view text) const;
    std::shared_ptr<View> findByTag(int tag) const;
    std::shared_ptr<View> findByClassName(std::string_view className) const;
    // Accessibility identifiers separated by "/", each below the one before (not necessarily directly).
    std::shared_ptr<View> findByPath(std::string_view path) const;

    // The texts on screen, in the order of visibleViews(), each once: what an error shows a person who
    // looked for something that is not there.
    std::vector<std::string> visibleTexts() const;

    // Where a finger touches the view, in its own coordinates: its middle, or, when that is off the screen
    // or outside a clipping ancestor (a scroll view), the middle of the part of it that shows; nothing when
    // no part shows.
    std::optional<Point> touchPoint(const std::shared_ptr<View>& view) const;
    // Whether a touch at that point reaches it (nothing on top, everything on the way reachable).
    bool reachable(const std::shared_ptr<View>& view) const;

  private:
    std::shared_ptr<Window> window_;
};

}  // namespace ui
