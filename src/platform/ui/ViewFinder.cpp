/*
 * Turns a window into a flat list of its shown views, searches that list, and works out where a
 * touch on a view would land. visibleViews() is the base: each find call and visibleTexts() builds
 * the list afresh, so results follow the current tree and no list is cached between calls.
 * reachable() takes its point from touchPoint() and puts it to the window's own hit test. Without
 * a window, lookups come back empty or null.
 */
#include "platform/ui/ViewFinder.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Parents go in before their children. A hidden view drops its whole subtree, so a child with its
// own hidden flag off is still left out below it. Alpha plays no part here.
void viewFinderCollectShown(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& out) {
    if (view->isHidden()) {
        return;
    }
    out.push_back(view);
    for (const auto& child : view->subviews()) {
        viewFinderCollectShown(child, out);
    }
}

}  // namespace

std::shared_ptr<ViewController> ViewFinder::topViewController() const {
    return window_ ? window_->topViewController() : nullptr;
}

std::vector<std::shared_ptr<View>> ViewFinder::visibleViews() const {
    std::vector<std::shared_ptr<View>> shown;
    if (!window_) {
        return shown;
    }
    // Layout runs before the subviews are read, so the walk sees the tree as layout leaves it.
    window_->layoutIfNeeded();
    // Screens under the top presented one are covered by it: only the top one and what lies over it show.
    const auto& layers = window_->subviews();
    // Stays 0, so that every layer is walked, when the top controller's view is not loaded or does
    // not sit directly in the window. viewIfLoaded() keeps a lookup from loading a screen as a
    // side effect.
    std::size_t first = 0;
    if (const auto top = topViewController(); top && top->isViewLoaded()) {
        const auto at = std::find(layers.begin(), layers.end(), top->viewIfLoaded());
        if (at != layers.end()) {
            first = static_cast<std::size_t>(at - layers.begin());
        }
    }
    // Counts down from one past the end, so the unsigned index never goes below zero: with 4
    // layers and first at 1 it visits 3, 2 and 1.
    for (std::size_t index = layers.size(); index > first; --index) {
        viewFinderCollectShown(layers[index - 1], shown);
    }
    return shown;
}

std::shared_ptr<View> ViewFinder::findByText(std::string_view text) const {
    auto all = findAllByText(text);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<View>> ViewFinder::findAllByText(std::string_view text) const {
    std::vector<std::shared_ptr<View>> found;
    for (const auto& view : visibleViews()) {
        if (view->displayedText() == text) {
            found.push_back(view);
        }
    }
    return found;
}

std::shared_ptr<View> ViewFinder::findByTag(int tag) const {
    for (const auto& view : visibleViews()) {
        if (view->tag() == tag) {
            return view;
        }
    }
    return nullptr;
}

std::shared_ptr<View> ViewFinder::findByClassName(std::string_view className) const {
    for (const auto& view : visibleViews()) {
        if (view->className() == className) {
            return view;
        }
    }
    return nullptr;
}

// Each part settles on its first match and is not revisited: for "a/b", if the first "a" has no
// "b" below it, the result is null even when a later "a" has one. An empty path gives null.
std::shared_ptr<View> ViewFinder::findByPath(std::string_view path) const {
    const std::vector<std::shared_ptr<View>> scope = visibleViews();
    std::shared_ptr<View> current;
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

std::vector<std::string> ViewFinder::visibleTexts() const {
    std::vector<std::string> texts;
    for (const auto& view : visibleViews()) {
        auto text = view->displayedText();
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

bool ViewFinder::reachable(const std::shared_ptr<View>& view) const {
    if (!view || !window_ || view->window() != window_) {
        return false;
    }
    // Shown all the way up; a view that takes no touches itself (a label) passes them to what is under it.
    for (auto current = view; current; current = current->superview()) {
        // Each alpha is compared by itself, not multiplied down the tree as seenViews() does.
        if (current->isHidden() || current->alpha() < 0.01 ||
            (current != view && !current->isUserInteractionEnabled())) {
            return false;
        }
    }
    // The conversions below depend on frames, so layout has to be settled first.
    window_->layoutIfNeeded();
    const auto touch = touchPoint(view);
    if (!touch) {
        return false;
    }
    const auto hit = window_->hitTest(view->convertPoint(*touch, window_.get()));
    // The hit may be a part inside the view, or an ancestor that took the touch for a view that
    // takes none.
    return hit && (hit == view || hit->isDescendantOf(*view) || view->isDescendantOf(*hit));
}

std::optional<Point> ViewFinder::touchPoint(const std::shared_ptr<View>& view) const {
    if (!view || !window_) {
        return std::nullopt;
    }
    // A touch reaches a view only inside the screen and inside every clipping ancestor (what a scroll view
    // hides cannot be touched either).
    Rect room = window_->bounds();
    // Starts at the superview, as the view's own clipping does not limit touches on itself.
    for (auto ancestor = view->superview(); ancestor && ancestor != window_;
         ancestor = ancestor->superview()) {
        if (ancestor->clipsToBounds()) {
            room = room.intersection(ancestor->convertRect(ancestor->bounds(), window_.get()));
        }
    }
    const Point middle = view->bounds().center();
    if (room.contains(view->convertPoint(middle, window_.get()))) {
        return middle;
    }
    // Its middle cannot be touched: a person aims at the middle of what can.
    const Rect seen = view->convertRect(view->bounds(), window_.get()).intersection(room);
    if (seen.isEmpty()) {
        return std::nullopt;
    }
    // For a view 100 high whose top is at -60 in a window starting at 0, the middle lands at -10,
    // outside. The part from 0 to 40 shows, its centre is 20, and that converts back to 80 in the
    // view.
    return view->convertPointFrom(seen.center(), window_.get());
}

}  // namespace ui
