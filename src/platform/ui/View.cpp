/*
 * Implements a tree of views in which each parent owns its children and children point back
 * weakly. Geometry is stored as bounds, centre and transform; the frame is worked out from these,
 * and point conversion adds or subtracts frame offsets through the root of the tree. Edits of the
 * child list go through insertion, removal or reordering, which first let running walks save the
 * list they began with, then fire the hierarchy hooks where a view changes parent. Layout is lazy:
 * setters raise flags that travel up the tree, and a later layout pass follows those flags down.
 * Animatable changes are reported to the shared animator before the new value is written.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

View::View(Rect frame) : bounds_{0, 0, frame.width(), frame.height()}, center_(frame.center()) {}

// Children may outlive this view if someone else holds them. Their weak link expires by itself,
// but the raw `parent_` would dangle, so it is cleared here.
View::~View() {
    for (const auto& child : subviews_) {
        child->parent_ = nullptr;
    }
}

// Derived on each call from centre, size and transform. A 100 by 40 view centred at (200, 100)
// gives (150, 80, 100, 40); after a quarter turn its corners lie 20 across and 50 down from the
// centre, so the frame becomes (180, 50, 40, 100).
Rect View::frame() const {
    const Size size = bounds_.size;
    if (transform_.isIdentity()) {
        return {center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height};
    }
    // Corners are taken relative to the centre, so the transform turns and scales the view about
    // its middle.
    const std::array<Point, 4> corners = {
        Point{-size.width / 2, -size.height / 2}, Point{size.width / 2, -size.height / 2},
        Point{-size.width / 2, size.height / 2}, Point{size.width / 2, size.height / 2}};
    double left = 0, top = 0, right = 0, bottom = 0;
    // The first corner seeds all four edges. Starting from the zeros instead would stretch the box
    // to the centre whenever a transform shifts every corner to one side of it.
    bool first = true;
    for (const auto corner : corners) {
        const Point turned = transform_.apply(corner);
        left = first ? turned.x : std::min(left, turned.x);
        right = first ? turned.x : std::max(right, turned.x);
        top = first ? turned.y : std::min(top, turned.y);
        bottom = first ? turned.y : std::max(bottom, turned.y);
        first = false;
    }
    return {center_.x + left, center_.y + top, right - left, bottom - top};
}

// Writes the size and centre and leaves the bounds origin alone. A pure move therefore needs no
// layout; a new size marks this view and passes the difference on to its flexible subviews.
void View::setFrame(Rect frame) {
    noteAnimatedChange();
    const Size previous = bounds_.size;
    bounds_.size = frame.size;
    center_ = frame.center();
    if (frame.size != previous) {
        setNeedsLayout();
        resizeSubviews(previous);
    }
}

// The centre stays put, so a new size grows the view both ways: widening from 100 to 120 around x
// = 200 moves the left edge from 150 to 140. Changing just the origin shifts where subviews appear
// without asking for a layout.
void View::setBounds(Rect bounds) {
    noteAnimatedChange();
    const Size previous = bounds_.size;
    bounds_ = bounds;
    if (bounds.size != previous) {
        setNeedsLayout();
        resizeSubviews(previous);
    }
}

// Each flexible subview takes the whole difference, not a share of it: when this view goes from
// 320 to 375 wide, a flexible child of 300 becomes 355. Shrinking stops at zero. The child's
// setFrame calls this method on the child in turn, so the change runs down the tree.
void View::resizeSubviews(Size previous) {
    const double wider = bounds_.size.width - previous.width;
    const double taller = bounds_.size.height - previous.height;
    for (const auto& subview : subviews_) {
        const unsigned mask = subview->autoresizingMask_;
        // A turned or scaled view has no frame of its own to resize.
        if ((mask & (FlexibleWidth | FlexibleHeight)) == 0 || !subview->transform_.isIdentity()) {
            continue;
        }
        Rect resized = subview->frame();
        if ((mask & FlexibleWidth) != 0) {
            resized.size.width = std::max(0.0, resized.size.width + wider);
        }
        if ((mask & FlexibleHeight) != 0) {
            resized.size.height = std::max(0.0, resized.size.height + taller);
        }
        subview->setFrame(resized);
    }
}

void View::setCenter(Point center) {
    noteAnimatedChange();
    center_ = center;
}

void View::setTransform(const AffineTransform& transform) {
    noteAnimatedChange();
    transform_ = transform;
}

// Passing no colour still drops the pattern, so it leaves the view with no background at all.
void View::setBackgroundColor(std::optional<Color> color) {
    noteAnimatedChange();
    backgroundColor_ = color;
    backgroundPattern_.reset();
}

void View::setBackgroundPattern(std::shared_ptr<const Image> picture) {
    backgroundPattern_ = std::move(picture);
    backgroundColor_.reset();
}

// Values outside 0 to 1 are pulled to the nearer end. Below 0.01 a view counts as transparent for
// touches, in both isReachable and hitTest.
void View::setAlpha(double alpha) {
    noteAnimatedChange();
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

// Checks this view and its ancestors, but not whether the tree stands in a window: a detached view
// can be reachable.
bool View::isReachable() const {
    for (const View* view = this; view != nullptr; view = view->parent_) {
        if (view->hidden_ || view->alpha_ < 0.01 || !view->userInteractionEnabled_) {
            return false;
        }
    }
    return true;
}

bool View::pointInside(Point point) const {
    return bounds_.contains(point);
}

// Each level checks itself before its children, so a hidden view or a point outside its bounds
// rules out the whole branch, including children that stick out. Ancestors of the view it is
// called on are not checked. Subclasses can change the touch area through pointInside.
std::shared_ptr<View> View::hitTest(Point point) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !pointInside(point)) {
        return nullptr;
    }
    // Walks backwards because the last subview is drawn on top and must get the touch first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto child = *it;  // a hit test may reorder nothing, but keep the child alive regardless
        if (auto hit = child->hitTest(child->convertPointFrom(point, this))) {
            return hit;
        }
    }
    // No child took the point, so it belongs to this view.
    return selfAs(this);
}

namespace {

// Moves `view`, one of `siblings`, to `index` among them. The index counts the view itself where it stands
// now, as inserting it again would.
void moveWithinSiblings(std::vector<std::shared_ptr<View>>& siblings, const View& view, std::size_t index) {
    // `view` must be in `siblings`; otherwise the search ends past the last element and the
    // rotations below have nothing valid to move.
    const auto at =
        std::find_if(siblings.begin(), siblings.end(),
                     [&view](const std::shared_ptr<View>& child) { return child.get() == &view; });
    const auto from = static_cast<std::size_t>(at - siblings.begin());
    // Taking the view out shifts later siblings down by one, hence the subtraction. In A B C D,
    // moving A to index 3 gives place 2, so B C A D; moving D to index 1 gives A D B C. Indexes
    // past the end mean the last place.
    const std::size_t to = std::min(index > from ? index - 1 : index, siblings.size() - 1);
    // One pass over the siblings between the two places: a cell filled again re-adds each of its subviews.
    const auto target = siblings.begin() + static_cast<std::ptrdiff_t>(to);
    if (to > from) {
        std::rotate(at, at + 1, target + 1);
    } else if (to < from) {
        std::rotate(target, at, at + 1);
    }
}

}  // namespace

// A child stays alive while it is visited: it is held by `subviews_` until that changes, and from then on
// by the copy kept for this walk. This view is held too, as a child's layout may take it out of its tree.
template <typename Visit>
void View::forEachSubviewAsAtStart(Visit visit) {
    // Declared first so that it is destroyed last: the guard below still writes to this view when
    // the walk ends.
    const auto keepAlive = selfAs(this);
    SubviewWalk walk{std::nullopt, subviewWalks_};
    subviewWalks_ = &walk;
    // Unlinks the walk when the scope is left, also by an exception; otherwise `subviewWalks_`
    // would point at a dead stack object.
    struct WalkEnd {
        View& view;
        SubviewWalk& walk;
        ~WalkEnd() { view.subviewWalks_ = walk.outer; }
    } const end{*this, walk};
    for (std::size_t index = 0;; ++index) {
        // Chosen anew at each step, since a visit may have just caused the copy. The index fits
        // both lists because the copy was taken before the change. If visiting A in A B C removes
        // A, index 1 of the copy is B, while the live list would give C and skip B.
        const auto& children = walk.before ? *walk.before : subviews_;
        if (index >= children.size()) {
            break;
        }
        visit(*children[index]);
    }
}

// Must run before the list is touched, as the copy is taken from its present state. With no walk
// under way it does nothing. A walk begun after an earlier change copies the newer list, while the
// walk around it keeps its older one.
void View::keepSubviewsForWalks() {
    // An outer walk began before an inner one, so once a walk holds its copy every walk outside it does.
    for (SubviewWalk* walk = subviewWalks_; walk != nullptr && !walk->before; walk = walk->outer) {
        walk->before = subviews_;
    }
}

void View::addSubview(const std::shared_ptr<View>& view) {
    // An index equal to the size means last, so adding a view that is already a child brings it to
    // the front.
    insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) {
        return;
    }
    // Cells fill the same subviews again on every reuse: one of our own children is no ancestor of ours,
    // so only its place among its siblings can change, and the walk up the tree is not needed.
    if (view->parent_ == this) {
        keepSubviewsForWalks();
        moveWithinSiblings(subviews_, *view, index);
        return;
    }
    // Putting an ancestor inside its own descendant would make a cycle of owners that never frees
    // itself and would keep the walks up the tree from ending.
    if (isDescendantOf(*view)) {
        return;
    }
    attachSubview(view, index);
}

// Compares by identity and ignores whatever stands earlier: X A B ends with A B. A count of zero
// is true, so adding no views changes nothing.
bool View::subviewsEndWith(const View* const* order, std::size_t count) const {
    if (count > subviews_.size()) {
        return false;
    }
    const auto last = subviews_.end() - static_cast<std::ptrdiff_t>(count);
    return std::equal(
        last, subviews_.end(), order,
        [](const std::shared_ptr<View>& child, const View* wanted) { return child.get() == wanted; });
}

// An unknown sibling puts the view on top. For a view already here the index still counts the view
// itself: in A B C, A above B asks for index 2 and ends as B A C.
void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    const auto at = std::find(subviews_.begin(), subviews_.end(), sibling);
    insertSubview(view, at == subviews_.end() ? subviews_.size()
                                              : static_cast<std::size_t>(at - subviews_.begin()) + 1);
}

// An unknown sibling puts the view at the very back.
void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    const auto at = std::find(subviews_.begin(), subviews_.end(), sibling);
    insertSubview(view, at == subviews_.end() ? 0 : static_cast<std::size_t>(at - subviews_.begin()));
}

void View::attachSubview(const std::shared_ptr<View>& view, std::size_t index) {
    const auto keepAlive = view;
    const auto oldWindow = view->window();
    // The view hears of its new superview while the old one is still in place. If it has an old
    // one, the removal below then sends its own pair of hooks, with null as the new superview.
    view->willMoveToSuperview(this);
    view->removeFromSuperview();
    keepSubviewsForWalks();
    // The index is clamped here because the hooks that have just run may have changed the list.
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    view->superview_ = selfAs(this);
    // Keeps the two links in step: if no weak reference to this view could be had, the raw pointer
    // stays null as well.
    view->parent_ = view->superview_.expired() ? nullptr : this;
    // Flags raised while the view was outside this tree never reached the new ancestors, so they
    // are passed up now. A new view starts out needing layout and takes this path.
    if (view->needsLayout_ || view->layoutPendingBelow_) {
        view->notePendingLayoutAbove();
    }
    view->didMoveToSuperview();
    didAddSubview(*view);
    if (view->window() != oldWindow) {
        view->notifyMovedToWindow();
    }
}

// The hooks before the erase still see the old tree, those after it the new one. Without a
// superview nothing happens and no hook fires.
void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference to this view, and the steps after the erase
    // still use it.
    const auto keepAlive = selfAs(this);
    const auto oldWindow = window();
    const bool hadWindow = oldWindow != nullptr;
    // Focus is given up while the view is still in its window. The test covers this view as well
    // as those inside it.
    if (auto responder = oldWindow ? oldWindow->firstResponder() : nullptr) {
        if (auto view = std::dynamic_pointer_cast<View>(responder); view && view->isDescendantOf(*this)) {
            view->resignFirstResponder();
        }
    }
    parent->willRemoveSubview(*this);
    willMoveToSuperview(nullptr);
    // Comes after the hooks, which may themselves have changed the list, and right before the
    // erase.
    parent->keepSubviewsForWalks();
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keepAlive), siblings.end());
    superview_.reset();
    parent_ = nullptr;
    didMoveToSuperview();
    if (hadWindow) {
        notifyMovedToWindow();
    }
}

// Tells the parent before its children. The protected walk is needed because a hook may add or
// remove siblings.
void View::notifyMovedToWindow() {
    didMoveToWindow();
    forEachSubviewAsAtStart([](View& child) { child.notifyMovedToWindow(); });
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    const auto at = std::find(subviews_.begin(), subviews_.end(), view);
    // Views that are not children are ignored. The iterator survives keepSubviewsForWalks, which
    // copies the list without altering it.
    if (at != subviews_.end()) {
        keepSubviewsForWalks();
        subviews_.erase(at);
        subviews_.push_back(view);
    }
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    const auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at != subviews_.end()) {
        keepSubviewsForWalks();
        subviews_.erase(at);
        subviews_.insert(subviews_.begin(), view);
    }
}

// A view counts as its own descendant, which removeFromSuperview and endEditing rely on to catch
// focus on the view itself.
bool View::isDescendantOf(const View& ancestor) const {
    for (const View* view = this; view != nullptr; view = view->parent_) {
        if (view == &ancestor) {
            return true;
        }
    }
    return false;
}

// Tags start at 0, so searching for 0 finds the first view that was never tagged, often this one.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return selfAs(this);
    }
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<Window> View::window() const {
    // Asked on every move of a view (a scrolled list moves its rows in and out all the time), so the walk
    // up holds no parent, and only a window found at the top is handed out.
    if (weak_from_this().expired()) {
        return nullptr;
    }
    const View* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    // Only the top of the tree is asked. The unchecked cast below relies on isWindow being true
    // for Window objects alone.
    if (!top->isWindow()) {
        return nullptr;
    }
    return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(top->selfAs(top)));
}

// Only raises flags, so many calls before the next layoutIfNeeded cost a single layout.
void View::setNeedsLayout() {
    needsLayout_ = true;
    notePendingLayoutAbove();
}

void View::notePendingLayoutAbove() {
    // Stops at the first view that already knows: every view above that one knows too.
    for (View* above = parent_; above != nullptr && !above->layoutPendingBelow_; above = above->parent_) {
        above->layoutPendingBelow_ = true;
    }
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call so that a request made inside layoutSubviews is kept for the
        // next pass instead of being wiped.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Read after this view's own layout, so subviews it has just resized are laid out in the same
    // pass.
    if (!layoutPendingBelow_) {
        return;
    }
    // Cleared before the walk: a layout under way that leaves a view below needing another sets it again.
    layoutPendingBelow_ = false;
    forEachSubviewAsAtStart([](View& child) {
        if (child.needsLayout_ || child.layoutPendingBelow_) {
            child.layoutIfNeeded();
        }
    });
}

// Ignores the offered size, so sizeToFit leaves a plain untransformed view as it is.
Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

// Keeps the top-left corner, so the centre moves: a 100 wide view at x = 10 that fits in 60 has
// its centre go from 60 to 40.
void View::sizeToFit() {
    const Rect current = frame();
    setFrame({current.origin, sizeThatFits(current.size)});
}

namespace {

// The offset of a view's bounds origin within its superview's coordinates (transforms ignored).
Point originInSuperview(const View& view) {
    // With the frame at (20, 100) and a bounds origin of (0, 50) the offset is (20, 50): the
    // view's own point (0, 50), its top-left corner, lands on (20, 100).
    const Rect frame = view.frame();
    return {frame.x() - view.bounds().x(), frame.y() - view.bounds().y()};
}

}  // namespace

// Adds the offset of each view up to and including the root. Point (5, 5) in a view at (10, 20),
// inside one at (0, 100) under a root at zero, becomes (15, 125).
Point View::toRoot(const View* view, Point point) {
    for (; view != nullptr; view = view->parent_) {
        const Point origin = originInSuperview(*view);
        point = {point.x + origin.x, point.y + origin.y};
    }
    return point;
}

// Undoes toRoot by subtracting the same offsets, recursing to the root first; a null view leaves
// the point as it is.
Point View::fromRoot(const View* view, Point point) {
    if (view == nullptr) {
        return point;
    }
    point = fromRoot(view->parent_, point);
    const Point origin = originInSuperview(*view);
    return {point.x - origin.x, point.y - origin.y};
}

// Goes up to the root and down again, so the result has meaning when both views share a tree. A
// null target means the window, or the root when there is no window.
Point View::convertPoint(Point point, const View* to) const {
    const Point root = toRoot(this, point);
    // Coordinates of the root of this view's tree are its window's coordinates.
    if (to == nullptr) {
        const auto top = window();
        return top ? fromRoot(top.get(), root) : root;
    }
    return fromRoot(to, root);
}

Point View::convertPointFrom(Point point, const View* from) const {
    if (from == nullptr) {
        const auto top = window();
        return fromRoot(this, top ? toRoot(top.get(), point) : point);
    }
    return fromRoot(this, toRoot(from, point));
}

// Converts the origin and carries the size over unchanged.
Rect View::convertRect(const Rect& rect, const View* to) const {
    return {convertPoint(rect.origin, to), rect.size};
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer ||
        std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) {
        return;
    }
    // A recognizer serves one view at a time. Removal detaches it, so that must come before it is
    // attached here.
    if (auto previous = recognizer->view()) {
        previous->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->attach(selfAs(this));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    const auto at = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (at != recognizers_.end()) {
        recognizers_.erase(at);
        recognizer->attach(nullptr);
    }
}

bool View::endEditing(bool force) {
    const auto host = window();
    auto responder = host ? host->firstResponder() : nullptr;
    auto view = std::dynamic_pointer_cast<View>(responder);
    // With no focus in this branch, or focus held by something other than a view, there is nothing
    // to end and the answer is true.
    if (!view || !view->isDescendantOf(*this)) {
        return true;
    }
    if (force) {
        host->clearFirstResponder();
        return true;
    }
    return view->resignFirstResponder();
}

// A controller's root view hands over to the controller, which goes on with this view's superview,
// so events pass through both on the way up.
std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = controller_.lock()) {
        return controller;
    }
    return superview();
}

void View::noteAnimatedChange() {
    Animator::shared().noteChange(*this);
}

void View::animate(double duration, AnimationChanges changes, AnimationCompletion completion) {
    Animator::shared().run(duration, 0, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions, AnimationChanges changes,
                   AnimationCompletion completion) {
    Animator::shared().run(duration, delay, std::move(changes), std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double, double, AnimationOptions,
                             AnimationChanges changes, AnimationCompletion completion) {
    Animator::shared().run(duration, delay, std::move(changes), std::move(completion));
}

void View::transition(const std::shared_ptr<View>& view, double duration, AnimationChanges changes,
                      AnimationCompletion completion) {
    Animator::shared().run(
        duration, 0,
        [view, changes = std::move(changes)] {
            // Noted inside the block so that the view counts as animating even if `changes` sets
            // none of its animatable properties.
            if (view) {
                view->noteAnimatedChange();
            }
            if (changes) {
                changes();
            }
        },
        std::move(completion));
}

void View::performWithoutAnimation(const AnimationChanges& changes) {
    Animator::shared().runWithoutAnimation(changes);
}

}  // namespace ui
