/*
 * Checks how views form a tree and how that tree is searched, touched, laid out, resized and
 * animated. A parent keeps its subviews alive in an ordered list whose last entry is in front,
 * while a child's link upwards does not keep the parent alive. Layout is lazy: a change marks a
 * view as pending and layoutIfNeeded later runs the pass, so the layout tests count runs rather
 * than compare frames. Many of those tests run a table of cases, building a new tree for each row
 * so that no order or count carries over. Animation tests move the fixture's clock by hand instead
 * of waiting.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/UiFixture.h"

namespace {

using ViewTest = lumesca::test::UiFixture;

TEST_F(ViewTest, SubviewsKeepTheirOrderAndMoveBetweenParents) {
    auto first = ui::make<ui::View>();
    auto second = ui::make<ui::View>();
    auto parent = ui::make<ui::View>();
    auto child = ui::make<ui::View>();
    first->addSubview(child);
    second->addSubview(ui::make<ui::View>());
    // Inserting a view that has a parent takes it out of that parent first; a view is in one list
    // at a time.
    second->insertSubview(child, 0);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(second->subviews().front(), child);
    EXPECT_EQ(child->superview(), second);
    // The front is the end of the list, so the child goes from first to last.
    second->bringSubviewToFront(child);
    EXPECT_EQ(second->subviews().back(), child);
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(second->subviews().size(), 1u);
    // A view never becomes its own ancestor.
    child->addSubview(parent);
    // The parent now sits under the child, so this call would close a loop. It is refused and the
    // child stays without a superview; a loop would leave upward walks such as window() with no
    // end.
    parent->addSubview(child);
    EXPECT_EQ(child->superview(), nullptr);
}

// A view kept by someone else outlives the window and the parent it was in: it has no parent, no window
// and no ancestor from then on, and joins a new window as any view would.
TEST_F(ViewTest, AViewThatOutlivesItsParentStandsAlone) {
    auto window = ui::make<ui::Window>(ui::Rect{0, 0, 100, 100});
    const auto child = ui::make<ui::View>();
    const auto grandchild = ui::make<ui::View>();
    {
        // Once this block ends, the window's list of subviews is what keeps the parent alive.
        const auto parent = ui::make<ui::View>();
        window->addSubview(parent);
        parent->addSubview(child);
    }
    child->addSubview(grandchild);
    EXPECT_EQ(grandchild->window(), window);
    EXPECT_TRUE(grandchild->isDescendantOf(*window));

    // Destroys the window and with it the parent. The child is still held by the test, so its link
    // upwards must be cleared rather than left pointing at a destroyed view.
    window.reset();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(grandchild->window(), nullptr);
    // The part of the tree below the surviving child stays intact.
    EXPECT_TRUE(grandchild->isDescendantOf(*child));

    const auto next = ui::make<ui::Window>(ui::Rect{0, 0, 100, 100});
    next->addSubview(child);
    // The window is found by walking up, so the grandchild sees the new one although it was not
    // itself added.
    EXPECT_EQ(grandchild->window(), next);
    EXPECT_TRUE(grandchild->isDescendantOf(*next));
}

// Adding or inserting a view that is already a child only changes its place: the index counts the child where
// it stands, as removing and inserting it would, and an index past the end means the end.
TEST_F(ViewTest, ReinsertingAChildOnlyMovesItAmongItsSiblings) {
    struct Case {
        std::size_t moved;
        std::size_t index;  // SIZE_MAX: addSubview
        std::vector<int> order;
    };
    // The index counts positions before the child is taken out. Moving child 0 to index 2 in 0, 1,
    // 2 puts it in front of child 2 and gives 1, 0, 2, not 1, 2, 0. By the same count, moving
    // child 1 to index 1 or 2 changes nothing, and 3 or 99 both mean the end.
    const std::vector<Case> cases = {
        {0, SIZE_MAX, {1, 2, 0}}, {2, SIZE_MAX, {0, 1, 2}}, {2, 0, {2, 0, 1}}, {0, 2, {1, 0, 2}},
        {0, 3, {1, 2, 0}},        {1, 1, {0, 1, 2}},        {1, 2, {0, 1, 2}}, {0, 99, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        auto parent = ui::make<ui::View>();
        std::vector<std::shared_ptr<ui::View>> children;
        // The tag records the starting place, so the tags read back later spell out the new order.
        for (int tag = 0; tag < 3; ++tag) {
            children.push_back(ui::make<ui::View>());
            children.back()->setTag(tag);
            parent->addSubview(children.back());
        }
        if (c.index == SIZE_MAX) {
            parent->addSubview(children[c.moved]);
        } else {
            parent->insertSubview(children[c.moved], c.index);
        }
        std::vector<int> order;
        for (const auto& child : parent->subviews()) {
            order.push_back(child->tag());
            EXPECT_EQ(child->superview(), parent);
        }
        EXPECT_EQ(order, c.order) << "moved " << c.moved << " to " << c.index;
    }
}

// Adding views in order leaves them last, in that order, as adding each in turn would: those already standing
// so stay, the others move behind them, and one from another parent leaves it.
TEST_F(ViewTest, AddingViewsInOrderLeavesThemLastInThatOrder) {
    // Each row needs two or four tags in added, because the calls below read exactly that many.
    struct Case {
        std::vector<int> added;  // 9: a view of another parent
        std::vector<int> order;
    };
    // Children 2 and 3 already end the list and stay. Adding 0 and 1 moves both behind the rest,
    // giving 2, 3, 0, 1. Adding 3 and then 2 turns the last pair round, and a 9 brings in a fifth
    // child.
    const std::vector<Case> cases = {
        {{2, 3}, {0, 1, 2, 3}},    {{0, 1, 2, 3}, {0, 1, 2, 3}}, {{0, 1}, {2, 3, 0, 1}},
        {{3, 2}, {0, 1, 3, 2}},    {{1, 9}, {0, 2, 3, 1, 9}},    {{9, 3}, {0, 1, 2, 9, 3}},
    };
    for (const Case& c : cases) {
        auto parent = ui::make<ui::View>();
        auto other = ui::make<ui::View>();
        std::vector<std::shared_ptr<ui::View>> views;
        for (int tag = 0; tag < 4; ++tag) {
            views.push_back(ui::make<ui::View>());
            views.back()->setTag(tag);
            parent->addSubview(views.back());
        }
        const auto stranger = ui::make<ui::View>();
        stranger->setTag(9);
        other->addSubview(stranger);
        // Turns a tag into its view: tags 0 to 3 are also indexes into views, and 9 stands for the
        // view that starts in the other parent.
        const auto view = [&](int tag) { return tag == 9 ? stranger : views[static_cast<std::size_t>(tag)]; };
        if (c.added.size() == 2) {
            parent->addSubviewsInOrder(view(c.added[0]), view(c.added[1]));
        } else {
            parent->addSubviewsInOrder(view(c.added[0]), view(c.added[1]), view(c.added[2]), view(c.added[3]));
        }
        std::vector<int> order;
        for (const auto& child : parent->subviews()) {
            order.push_back(child->tag());
            EXPECT_EQ(child->superview(), parent);
        }
        EXPECT_EQ(order, c.order) << "added " << ::testing::PrintToString(c.added);
        // The other parent is empty exactly when the stranger has moved. The count of five covers
        // the row in which it arrives but is not last.
        EXPECT_EQ(other->subviews().empty(), order.back() == 9 || order.size() == 5);
    }
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = ui::make<ui::View>();
    auto branch = ui::make<ui::View>();
    auto deep = ui::make<ui::View>();
    auto later = ui::make<ui::View>();
    deep->setTag(7);
    later->setTag(7);
    branch->addSubview(deep);
    root->addSubview(branch);
    root->addSubview(later);
    // The first branch is searched to its full depth before the next sibling, so the deeper view
    // wins over the later one nearer the root.
    EXPECT_EQ(root->viewWithTag(7), deep);
    // A new view's tag is 0 and the search starts with the receiver, so looking for 0 returns the
    // root itself.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST_F(ViewTest, FrameCenterAndBoundsStayConsistent) {
    auto view = ui::make<ui::View>(ui::Rect{10, 20, 100, 50});
    // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(view->center(), (ui::Point{60, 45}));
    view->setCenter({0, 0});
    EXPECT_EQ(view->frame(), (ui::Rect{-50, -25, 100, 50}));
    view->setTransform(ui::AffineTransform::scale(2, 2));
    // Scaling works about the centre, so the frame doubles to 200 by 100 around (0, 0). The bounds
    // keep the untransformed size, which is why layout inside a view ignores its transform.
    EXPECT_EQ(view->frame(), (ui::Rect{-100, -50, 200, 100}));
    EXPECT_EQ(view->bounds().size, (ui::Size{100, 50}));
}

TEST_F(ViewTest, PointsConvertThroughOffsetsAndScrolledBounds) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
    auto panel = ui::make<ui::View>(ui::Rect{10, 100, 200, 200});
    auto inner = ui::make<ui::View>(ui::Rect{5, 5, 50, 50});
    root->addSubview(panel);
    panel->addSubview(inner);
    // Each step up adds the view's origin: 1 + 5 + 10 = 16 across and 1 + 5 + 100 = 106 down.
    EXPECT_EQ(inner->convertPoint({1, 1}, root.get()), (ui::Point{16, 106}));
    panel->setBounds({0, 30, 200, 200});  // scrolled down by 30
    // A bounds origin of 30 is subtracted on the way up, so 106 becomes 76.
    EXPECT_EQ(inner->convertPoint({1, 1}, root.get()), (ui::Point{16, 76}));
    // The way down undoes the same steps, and convertPointFrom must agree with converting from the
    // other end.
    EXPECT_EQ(root->convertPoint({16, 76}, inner.get()), (ui::Point{1, 1}));
    EXPECT_EQ(inner->convertPointFrom({16, 76}, root.get()), (ui::Point{1, 1}));
}

TEST_F(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
    auto below = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
    auto above = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
    root->addSubview(below);
    root->addSubview(above);
    // Both children cover the point; the one added last is in front and is hit.
    EXPECT_EQ(root->hitTest({50, 50}), above);
    for (const auto& hide : std::vector<std::function<void(ui::View&)>>{
             [](ui::View& v) { v.setHidden(true); }, [](ui::View& v) { v.setAlpha(0); },
             [](ui::View& v) { v.setUserInteractionEnabled(false); }}) {
        // Placed in front of the others, so it would be hit if the property under test did not
        // rule it out. It is removed again at the end of each round, which keeps the stack the
        // same for the next.
        auto fresh = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
        root->addSubview(fresh);
        hide(*fresh);
        EXPECT_EQ(root->hitTest({50, 50}), above);
        fresh->removeFromSuperview();
    }
    // A point outside the receiver hits nothing, not even the receiver.
    EXPECT_EQ(root->hitTest({150, 50}), nullptr);
    // A label takes no touches by default, so the view under it is hit.
    root->addSubview(ui::make<ui::Label>(ui::Rect{0, 0, 100, 100}));
    EXPECT_EQ(root->hitTest({50, 50}), above);
}

// Counts its layouts in a member, which suits tests where the view itself survives to be asked.
class CountingView : public ui::View {
  public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

TEST_F(ViewTest, LayoutRunsOnceWhenTheSizeChanges) {
    auto view = ui::make<CountingView>(ui::Rect{0, 0, 10, 10});
    // A new view starts with a layout pending. The first call runs it and the second finds nothing
    // to do.
    view->layoutIfNeeded();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    // The origin changes and the size does not, so no layout becomes pending; the wider frame
    // further down does ask for one.
    view->setFrame({5, 5, 10, 10});
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    view->setFrame({5, 5, 20, 10});
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
}

// A view that tallies its layouts in a list that outlives it, and whose layout may change its own
// siblings, as a row that drops or adds a neighbour may.
class TalliedView : public ui::View {
  public:
    // The slot is the tally's length before this view's zero is appended, so slots follow the
    // order of construction. It reads the member tally_, since the parameter has been moved from;
    // that works because tally_ is declared, and so initialised, before slot_.
    TalliedView(ui::Rect frame, std::shared_ptr<std::vector<int>> tally)
        : View(frame), tally_(std::move(tally)), slot_(tally_->size()) {
        tally_->push_back(0);
    }
    void layoutSubviews() override {
        // Goes through the index each time, because a view built later may make the vector grow
        // and move its elements.
        ++(*tally_)[slot_];
        if (meddle) {
            // Empties the member before calling what it held, so the change runs once even if it
            // leads to another layout of this view, and the callable stays alive until it returns.
            std::exchange(meddle, nullptr)();
        }
    }
    // An optional change to make during the next layout; when empty, the view just counts.
    std::function<void()> meddle;

  private:
    std::shared_ptr<std::vector<int>> tally_;
    std::size_t slot_;
};

TEST_F(ViewTest, ALayoutPassVisitsTheChildrenThereWhenItBeganWhateverTheirLayoutsChange) {
    using Children = std::vector<std::shared_ptr<TalliedView>>;
    struct Case {
        const char* change;
        std::function<void(ui::View& parent, Children& children)> meddle;
        std::vector<int> layouts;
    };
    const auto tally = std::make_shared<std::vector<int>>();
    // The pass works from the children present at its start. A removed sibling is still laid out,
    // even when the pass holds it last; an added one waits with a count of 0 for a later pass; and
    // one moved under the current view gets one layout, not two.
    const std::vector<Case> cases = {
        {"the next sibling removed, held by nothing else",
         [](ui::View&, Children& children) {
             children[1]->removeFromSuperview();
             children[1].reset();
         },
         {1, 1, 1}},
        {"a sibling added",
         [&tally](ui::View& parent, Children& children) {
             children.push_back(ui::make<TalliedView>(ui::Rect{0, 0, 5, 5}, tally));
             parent.addSubview(children.back());
         },
         {1, 1, 1, 0}},
        {"the siblings reordered",
         [](ui::View& parent, Children& children) {
             parent.sendSubviewToBack(children[2]);
             parent.bringSubviewToFront(children[0]);
         },
         {1, 1, 1}},
        {"the next sibling moved under this view",
         [](ui::View&, Children& children) { children[0]->addSubview(children[1]); },
         {1, 1, 1}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.change);
        // Starts the slots at 0 again for this row. The views of the row before are already
        // destroyed, so none still counts into a cleared slot.
        tally->clear();
        const auto parent = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
        Children children;
        for (int index = 0; index < 3; ++index) {
            children.push_back(ui::make<TalliedView>(ui::Rect{0, 0, 10, 10}, tally));
            parent->addSubview(children.back());
        }
        // Child 0 is laid out first, so its change happens while its siblings are still waiting.
        // It captures the parent as a plain pointer, because an owning one would form a cycle
        // through the parent's own child.
        children[0]->meddle = [&testCase, parentView = parent.get(), &children] {
            testCase.meddle(*parentView, children);
        };
        parent->layoutIfNeeded();
        EXPECT_EQ(*tally, testCase.layouts);
    }
}

// The pass from the top reaches a layout pending anywhere below, however it became pending, after the tree
// had been laid out once: the pass walks only the branches that hold one.
TEST_F(ViewTest, ALayoutPassFromTheTopReachesEveryPendingLayoutBelow) {
    // The tally comes first because the initialisers after it use it, and the order of the four
    // tallied members fixes their slots. The loose view starts outside the tree.
    struct Tree {
        std::shared_ptr<std::vector<int>> tally = std::make_shared<std::vector<int>>();
        std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Rect{0, 0, 100, 100});
        std::shared_ptr<TalliedView> branch = ui::make<TalliedView>(ui::Rect{0, 0, 50, 50}, tally);   // 0
        std::shared_ptr<TalliedView> leaf = ui::make<TalliedView>(ui::Rect{0, 0, 10, 10}, tally);     // 1
        std::shared_ptr<TalliedView> sibling = ui::make<TalliedView>(ui::Rect{0, 0, 10, 10}, tally);  // 2
        std::shared_ptr<TalliedView> loose = ui::make<TalliedView>(ui::Rect{0, 0, 10, 10}, tally);    // 3
    };
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        std::vector<int> layouts;  // of branch, leaf, sibling and loose, after the second pass
    };
    // The first pass gives branch, leaf and sibling one layout each, so a 2 means that the change
    // caused exactly one more. The loose view stays at 0 unless a row lays it out or adds it. A
    // move without a resize matches the row where nothing happens.
    const std::vector<Case> cases = {
        {"nothing", [](Tree&) {}, {1, 1, 1, 0}},
        {"the leaf resized", [](Tree& tree) { tree.leaf->setFrame({0, 0, 20, 10}); }, {1, 2, 1, 0}},
        {"the leaf asks", [](Tree& tree) { tree.leaf->setNeedsLayout(); }, {1, 2, 1, 0}},
        {"the leaf moved, not resized", [](Tree& tree) { tree.leaf->setFrame({5, 5, 10, 10}); }, {1, 1, 1, 0}},
        {"a new view added under the leaf",
         [](Tree& tree) { tree.leaf->addSubview(tree.loose); }, {1, 1, 1, 1}},
        {"a laid-out view resized and then added under the leaf",
         [](Tree& tree) {
             // This layout is the first of the loose view's two. The resize leaves a second
             // pending before the view has a parent, so adding it has to tell the views above that
             // something below is waiting.
             tree.loose->layoutIfNeeded();
             tree.loose->setBounds({0, 0, 30, 30});
             tree.leaf->addSubview(tree.loose);
         },
         {1, 1, 1, 2}},
        {"the leaf moved under the sibling with a layout pending",
         [](Tree& tree) {
             // The request is made while the leaf is under the branch, so the move has to carry it
             // to the sibling's side or the pass would skip it there.
             tree.leaf->setNeedsLayout();
             tree.sibling->addSubview(tree.leaf);
         },
         {1, 2, 1, 0}},
        {"the leaf laid out on its own first", [](Tree& tree) {
             // The leaf clears its own request here, so the passes from the root must not lay it
             // out again: 2, not 3.
             tree.leaf->setNeedsLayout();
             tree.leaf->layoutIfNeeded();
         },
         {1, 2, 1, 0}},
        {"the leaf's layout resizes the branch, whose pass has gone by",
         [](Tree& tree) {
             tree.leaf->setNeedsLayout();
             // A view is laid out before its children, so the branch has had its turn by the time
             // the leaf resizes it. Its second layout falls to the following pass. The plain
             // pointer avoids a cycle, since the branch already owns the leaf.
             tree.leaf->meddle = [branch = tree.branch.get()] { branch->setFrame({0, 0, 60, 60}); };
         },
         {2, 2, 1, 0}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.change);
        Tree tree;
        tree.root->addSubview(tree.branch);
        tree.branch->addSubview(tree.leaf);
        tree.root->addSubview(tree.sibling);
        // Settles the whole tree first, so that the later passes find only what the row's change
        // left pending.
        tree.root->layoutIfNeeded();
        testCase.apply(tree);
        tree.root->layoutIfNeeded();
        // A layout that asked for another once its pass had gone by has it in the next pass.
        tree.root->layoutIfNeeded();
        EXPECT_EQ(*tree.tally, testCase.layouts);
        // No request may be left over on the views in the tree. The loose view is not checked, as
        // in several rows it never joins and is never laid out. The casts give the list a single
        // element type.
        for (const ui::View* view : {tree.root.get(), static_cast<ui::View*>(tree.branch.get()),
                                     static_cast<ui::View*>(tree.leaf.get()),
                                     static_cast<ui::View*>(tree.sibling.get())}) {
            EXPECT_FALSE(view->needsLayout());
        }
    }
}

TEST_F(ViewTest, FlexibleSubviewsFollowTheirSuperviewsSizeFromWhereTheyAre) {
    auto parent = ui::make<ui::View>(ui::Rect{0, 0, 300, 200});
    auto wide = ui::make<ui::View>(ui::Rect{10, 20, 100, 50});
    wide->setAutoresizingMask(ui::View::FlexibleWidth);
    auto both = ui::make<ui::View>(ui::Rect{0, 0, 300, 200});
    both->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    auto fixed = ui::make<ui::View>(ui::Rect{5, 5, 40, 40});
    auto grandchild = ui::make<ui::View>(ui::Rect{0, 0, 300, 10});
    grandchild->setAutoresizingMask(ui::View::FlexibleWidth);
    // Attached before the outer resize, so a change to its parent's width has to be passed on to
    // it.
    both->addSubview(grandchild);
    for (const auto& child : {wide, both, fixed}) {
        parent->addSubview(child);
    }

    // The parent grows by 75 in width and shrinks by 50 in height. A flexible side takes the
    // difference, so 100 becomes 175 and 200 becomes 150; a side without the flag keeps its
    // length.
    parent->setFrame({50, 50, 375, 150});
    EXPECT_EQ(wide->frame(), (ui::Rect{10, 20, 175, 50}));
    EXPECT_EQ(both->frame(), (ui::Rect{0, 0, 375, 150}));
    EXPECT_EQ(grandchild->frame(), (ui::Rect{0, 0, 375, 10})) << "the resize reaches down the tree";
    EXPECT_EQ(fixed->frame(), (ui::Rect{5, 5, 40, 40}));
    // A move alone resizes nothing; a shrink past nothing leaves an empty view.
    parent->setFrame({0, 0, 375, 150});
    EXPECT_EQ(wide->frame().size, (ui::Size{175, 50}));
    // The width drops by 275, which would take the wide view from 175 to -100, so it stops at 0.
    // Changing the bounds resizes subviews just as changing the frame does.
    parent->setBounds({0, 0, 100, 150});
    EXPECT_EQ(wide->frame().size, (ui::Size{0, 50}));
}

TEST_F(ViewTest, AnimationsApplyAtOnceAndCompleteAfterTheirDurationOnTheClock) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 10, 10});
    auto other = ui::make<ui::View>();
    std::vector<double> finishedAt;
    ui::View::animate(
        0.3, [&] { view->setAlpha(0.5); },
        [&](bool finished) {
            EXPECT_TRUE(finished);
            finishedAt.push_back(now());
        });
    // The new value can be read at once; what lasts for the duration is the animating state, and
    // only for views changed inside the block.
    EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_FALSE(other->isAnimating());
    const double start = now();
    // Stops just short of the 0.3 seconds to show that the completion does not come early.
    advance(0.29);
    EXPECT_TRUE(finishedAt.empty());
    advance(0.01);
    ASSERT_EQ(finishedAt.size(), 1u);
    // Compared within a tolerance because the clock's steps, 0.29 and 0.01, are added in floating
    // point.
    EXPECT_NEAR(finishedAt[0] - start, 0.3, 1e-6);
    EXPECT_FALSE(view->isAnimating());

    // The delay counts before the duation: 0.5 + 1.0 puts the completion at 1.5 seconds, so
    // nothing comes at 1.4 and the last 0.1 brings it.
    ui::View::animate(
        1.0, 0.5, {},
        [&] {
            other->setFrame({0, 0, 5, 5});
        },
        [&](bool) { finishedAt.push_back(now()); });
    advance(1.4);
    EXPECT_EQ(finishedAt.size(), 1u);
    advance(0.1);
    EXPECT_EQ(finishedAt.size(), 2u);

    // An animate call nested in this block still sets the alpha but leaves the view not animating,
    // although it asks for one second.
    ui::View::performWithoutAnimation([&] { ui::View::animate(1, [&] { view->setAlpha(1); }); });
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ViewTest, AViewDestroyedMidAnimationStillGetsItsCompletionCalledSafely) {
    bool completed = false;
    {
        auto view = ui::make<ui::View>();
        ui::View::animate(
            0.2,
            [&] {
                view->setCenter({1, 1});
            },
            [&](bool) { completed = true; });
    }
    // The test's own hold on the view ended with the block, while the animation still had its
    // whole 0.2 seconds to run. The completion is owed to the clock and not to the view.
    advance(0.2);
    EXPECT_TRUE(completed);
}

TEST_F(ViewTest, OneImageViewShowsItsHighlightedImageWhenHighlighted) {
    // Neither name has to be in the catalog: an unknown name still gives an image object, and this
    // test compares objects, not pixels.
    auto normal = ui::Image::named("a");
    auto lit = ui::Image::named("b");
    auto view = ui::make<ui::ImageView>(normal);
    view->setHighlightedImage(lit);
    EXPECT_EQ(view->currentImage(), normal);
    view->setHighlighted(true);
    EXPECT_EQ(view->currentImage(), lit);
    // Starting without animation images does nothing, and the call must be repeated once they are
    // set.
    view->startAnimating();
    EXPECT_FALSE(view->isAnimatingImages());
    view->setAnimationImages({normal, lit});
    view->startAnimating();
    EXPECT_TRUE(view->isAnimatingImages());
}

}  // namespace
