#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewAnimation.h"

namespace ui {

class Canvas;
class GestureRecognizer;
class Image;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// A rectangle on screen that holds subviews in order (last on top), with the look the phone's views have.
// Views own their subviews; the superview and the controller are weak references.
class View : public Responder {
  public:
    explicit View(Rect frame = {});
    ~View() override;

    // Geometry, in the superview's coordinates (frame, center) or the view's own (bounds).
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Look.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    // A pattern colour made from a picture: the picture repeated at its own size over the bounds from their
    // top-left corner. A view has a colour or a pattern behind it: setting one takes the other away.
    const std::shared_ptr<const Image>& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(std::shared_ptr<const Image> picture);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Clipping ("masks to bounds"): neither this view's drawing nor its subviews show outside its bounds,
    // rounded by the corner radius. Scroll views clip by default.
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    // Rounds the background and the border; clips to the rounded shape only with clipsToBounds.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    // How the view follows its superview's size: a flexible width or height grows and shrinks with it, the
    // view's origin staying where it is. A view with neither keeps its frame.
    enum Autoresizing : unsigned { AutoresizingNone = 0, FlexibleWidth = 1u << 1, FlexibleHeight = 1u << 4 };
    // A mask of Autoresizing values.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

    // Identity.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // Whether a screen reader leaves this view and everything inside it out: what another view is drawn over
    // on purpose (a bar under the app's own bar).
    bool accessibilityElementsHidden() const { return accessibilityElementsHidden_; }
    void setAccessibilityElementsHidden(bool hidden) { accessibilityElementsHidden_ = hidden; }

    // Touch.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Shown and takes touches: not hidden, not transparent, interaction on, and the same for every ancestor.
    bool isReachable() const;
    virtual bool pointInside(Point point) const;
    // The deepest reachable view under `point` (in this view's coordinates), last subview first.
    std::shared_ptr<View> hitTest(Point point);

    // Hierarchy.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    // Adds each view in turn, as addSubview does, so that they stand last and in this order. A reused cell
    // filled again finds its pieces where its last fill left them, and then nothing moves.
    template <typename... Views>
    void addSubviewsInOrder(const std::shared_ptr<Views>&... views) {
        const View* const order[] = {views.get()...};
        if (!subviewsEndWith(order, sizeof...(Views))) {
            (addSubview(views), ...);
        }
    }
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    bool isDescendantOf(const View& ancestor) const;
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<Window> window() const;

    // Layout.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view, then its subviews, where a layout is pending. Only the branches holding a pending
    // layout are walked: a scrolled list lays out its tree after every move, and most of it has none.
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    Point convertPoint(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRect(const Rect& rect, const View* to) const;

    // Gestures.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

    // Draws what this view shows beyond its background and border (text, images), in its own coordinates.
    virtual void drawContent(Canvas&) const {}
    // Draws what lies over its subviews (a table's row separators), in its own coordinates; the border
    // still comes last.
    virtual void drawAboveSubviews(Canvas&) const {}

    // The text a person reads on this view (a label's text, a button's title); empty for plain views.
    virtual std::string displayedText() const { return {}; }

    // Asks the first responder inside this view to resign; with `force`, whether it agrees or not.
    bool endEditing(bool force);

    // Animations: `changes` apply at once; `completion` runs on the main loop after delay + duration on the
    // process clock. Views changed inside `changes` report isAnimating() until then.
    static void animate(double duration, AnimationChanges changes, AnimationCompletion completion = {});
    static void animate(double duration, double delay, AnimationOptions options, AnimationChanges changes,
                        AnimationCompletion completion = {});
    static void animateWithSpring(double duration, double delay, double damping, double velocity,
                                  AnimationOptions options, AnimationChanges changes,
                                  AnimationCompletion completion = {});
    static void transition(const std::shared_ptr<View>& view, double duration, AnimationChanges changes,
                           AnimationCompletion completion = {});
    static void performWithoutAnimation(const AnimationChanges& changes);
    bool isAnimating() const { return animationsInFlight_ > 0; }

    // The controller whose root view this is.
    std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }
    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override { return window(); }

    // Hooks of the hierarchy.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View& /*subview*/) {}
    virtual void willRemoveSubview(View& /*subview*/) {}

  protected:
    // Called by setters of animatable properties, so an open animation block can note the change.
    void noteAnimatedChange();

  private:
    friend class Animator;
    friend class ViewController;

    // Whether this view is a window, the top a tree's views find their window at.
    virtual bool isWindow() const { return false; }
    void attachSubview(const std::shared_ptr<View>& view, std::size_t index);
    // Whether the last `count` subviews are `order`, in that order.
    bool subviewsEndWith(const View* const* order, std::size_t count) const;
    // Tells the views above this one that a layout is pending here or below.
    void notePendingLayoutAbove();
    // Resizes the flexible subviews after this view's size changed from `previous`.
    void resizeSubviews(Size previous);
    void notifyMovedToWindow();
    // A point in `view`'s coordinates in those of the root of its tree, and back.
    static Point toRoot(const View* view, Point point);
    static Point fromRoot(const View* view, Point point);

    // A walk over the subviews as they stood when it began, though a child's layout may add, remove or
    // reorder its siblings meanwhile. The list is copied only when it changes during the walk, so that the
    // common walk, where nothing changes, copies nothing.
    struct SubviewWalk {
        std::optional<std::vector<std::shared_ptr<View>>> before;
        SubviewWalk* outer = nullptr;
    };
    template <typename Visit>
    void forEachSubviewAsAtStart(Visit visit);
    // Called before any change to `subviews_`: the walks under way keep the list they began with.
    void keepSubviewsForWalks();

    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    std::optional<Color> backgroundColor_;
    std::shared_ptr<const Image> backgroundPattern_;
    double alpha_ = 1.0;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    unsigned autoresizingMask_ = AutoresizingNone;
    int tag_ = 0;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;
    bool accessibilityElementsHidden_ = false;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    // A view below this one needs a layout. Whenever a view needs one, every view above it has this set;
    // it may stay set after the layout it stood for was done, which costs only a walk.
    bool layoutPendingBelow_ = false;
    int animationsInFlight_ = 0;

    std::vector<std::shared_ptr<View>> subviews_;
    // The innermost walk under way over `subviews_`, linked to the ones it runs inside; null when none is.
    SubviewWalk* subviewWalks_ = nullptr;
    std::weak_ptr<View> superview_;
    // The same superview for the walks up the tree, which every move of a view takes: set and cleared with
    // `superview_`, and cleared in the children of a view that goes away.
    View* parent_ = nullptr;
    std::weak_ptr<ViewController> controller_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace ui
