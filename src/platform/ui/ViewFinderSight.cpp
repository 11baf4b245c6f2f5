// Which shown views a person can see: the window's views in drawing order, each with where it lands on the
// window, what clips it and how faded it is, checked against the opaque views drawn after it.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewFinder.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr double kViewSightFaded = 0.01;
constexpr double kViewSightOpaque = 0.99;

struct ViewSighting {
    std::shared_ptr<View> view;
    Rect onWindow;         // its bounds on the window (the box around them when transformed)
    Rect clip;             // the part of the window its clipping ancestors leave
    double alpha = 1;      // its own alpha times its ancestors'
    std::size_t end = 0;   // the drawing index after its subtree
    bool opaque = false;   // paints every point of onWindow
};

Rect viewSightOnWindow(const View& view, const Window& window) {
    const Rect bounds = view.bounds();
    const Point a = view.convertPoint(bounds.origin, &window);
    const Point b = view.convertPoint({bounds.maxX(), bounds.maxY()}, &window);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A view with an area must share some of it with the clip: one that only touches the clip's edge (a refresh
// strip right above a clipping table) does not show. One of no size counts when it lies on or in the clip.
bool viewSightOverlaps(const Rect& view, const Rect& clip) {
    if (clip.isEmpty()) {
        return false;
    }
    if (!view.isEmpty()) {
        return view.maxX() > clip.minX() && view.minX() < clip.maxX() && view.maxY() > clip.minY() &&
               view.minY() < clip.maxY();
    }
    return view.maxX() >= clip.minX() && view.minX() <= clip.maxX() && view.maxY() >= clip.minY() &&
           view.minY() <= clip.maxY();
}

bool viewSightCovers(const Rect& cover, const Rect& covered) {
    return cover.minX() <= covered.minX() && cover.minY() <= covered.minY() && cover.maxX() >= covered.maxX() &&
           cover.maxY() >= covered.maxY();
}

void viewSightCollect(const std::shared_ptr<View>& view, const Window& window, const Rect& clip, double alpha,
                      std::vector<ViewSighting>& out) {
    if (view->isHidden()) {
        return;
    }
    const std::size_t index = out.size();
    ViewSighting sighting{view, viewSightOnWindow(*view, window), clip, alpha * view->alpha()};
    const auto& background = view->backgroundColor();
    sighting.opaque = background && background->alphaComponent() >= kViewSightOpaque &&
                      sighting.alpha >= kViewSightOpaque && !sighting.onWindow.isEmpty();
    out.push_back(sighting);
    const Rect inner = view->clipsToBounds() ? clip.intersection(sighting.onWindow) : clip;
    for (const auto& child : view->subviews()) {
        viewSightCollect(child, window, inner, sighting.alpha, out);
    }
    out[index].end = out.size();
}

}  // namespace

std::vector<std::shared_ptr<View>> ViewFinder::seenViews() const {
    auto shown = visibleViews();
    if (!window_) {
        return shown;
    }
    // Drawing order: the roots visibleViews() takes, back to front, each in tree order.
    std::unordered_set<const View*> shownRoots;
    for (const auto& root : window_->subviews()) {
        if (std::ranges::find(shown, root) != shown.end()) {
            shownRoots.insert(root.get());
        }
    }
    std::vector<ViewSighting> drawn;
    for (const auto& root : window_->subviews()) {
        if (shownRoots.contains(root.get())) {
            viewSightCollect(root, *window_, window_->bounds(), 1.0, drawn);
        }
    }
    std::vector<std::size_t> covers;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        if (drawn[index].opaque) {
            covers.push_back(index);
        }
    }
    std::unordered_set<const View*> unseen;
    for (const auto& sighting : drawn) {
        bool hidden = sighting.alpha < kViewSightFaded || !viewSightOverlaps(sighting.onWindow, sighting.clip);
        const Rect part = sighting.onWindow.isEmpty() ? sighting.onWindow : sighting.onWindow.intersection(sighting.clip);
        for (auto at = std::ranges::lower_bound(covers, sighting.end); !hidden && at != covers.end(); ++at) {
            const auto& cover = drawn[*at];
            hidden = viewSightCovers(cover.onWindow.intersection(cover.clip), part);
        }
        if (hidden) {
            unseen.insert(sighting.view.get());
        }
    }
    std::erase_if(shown, [&unseen](const auto& view) { return unseen.contains(view.get()); });
    return shown;
}

std::vector<std::string> ViewFinder::seenTexts() const {
    std::vector<std::string> texts;
    for (const auto& view : seenViews()) {
        auto text = view->displayedText();
        if (!text.empty() && std::ranges::find(texts, text) == texts.end()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

}  // namespace ui
