/*
 * Shows entries in a paged grid of up to two rows, with page dots beneath. The entries and the
 * number of columns are asked from the data source and the delegate whenever they are needed, and
 * a missing one counts as no entries or the default columns. The grid and the dots are created on
 * first use, the grid first because the dots are placed under it; reloadData then sets their final
 * heights. Cell positions are taken to run down the columns while entries read along the rows, so
 * both drawing and selection translate positions through changeIndex_Count.
 */
#include "frame/MainCollectionView.h"

#include <algorithm>
#include <cmath>

#include "frame/MainCollectionViewFlowLayout.h"
#include "platform/ui/Indicators.h"
#include "screens/MainCollectionCell.h"

namespace lumesca {
namespace {

constexpr double kMainGridBackgroundWhite = 0.961;
constexpr double kMainGridCurrentDotWhite = 0.471;
constexpr double kMainGridOtherDotWhite = 0.678;

}  // namespace

MainCollectionView::MainCollectionView(ui::Rect frame) : View(frame) {}

void MainCollectionView::init() {
    View::init();
    setup();
}

void MainCollectionView::setup() {
    setAutoresizingMask(FlexibleWidth);
    setBackgroundColor(ui::Color::white(kMainGridBackgroundWhite));
    isShowEmotionStoreButton_ = true;
}

void MainCollectionView::setcellSize_EdgeInsets_ResizeHeight(ui::Size cellSize, ui::EdgeInsets edgeInsets,
                                                             bool resizeHeight) {
    cellSize_ = cellSize;
    edgeInsets_ = edgeInsets;
    bResize_ = resizeHeight;
    // Asking for the grid creates it if needed, which already reads the delegate and the data
    // source, so both should be set before this call.
    setHeight(emotionCollectionView()->frame().height());
}

int MainCollectionView::perRow() const {
    const auto listener = delegate_.lock();
    const auto answer = listener ? listener->numberOfPerRow() : std::nullopt;
    // A row holds one entry at least: the page arithmetic divides by it.
    return std::max(1, answer.value_or(MainCollectionViewFlowLayout::kDefaultPerRow));
}

std::shared_ptr<MainCollectionManager> MainCollectionView::manager() {
    const auto source = dataSource_.lock();
    return source ? source->emotionManagerForView(*this) : nullptr;
}

int MainCollectionView::itemCount() {
    const auto content = manager();
    return content ? static_cast<int>(content->emotions.size()) : 0;
}

void MainCollectionView::setHeight(double height) {
    ui::Rect resized = frame();
    resized.size.height = height;
    setFrame(resized);
}

const std::shared_ptr<ui::CollectionView>& MainCollectionView::emotionCollectionView() {
    if (emotionCollectionView_) {
        return emotionCollectionView_;
    }
    // The layout receives its column count only here, so the delegate has to be in place before
    // the grid is first requested.
    const int columns = perRow();
    double height = frame().height();
    // These heights are provisional, as reloadData replaces them. With more than one row, room for
    // the dots is taken off; otherwise the view itself is halved, so 200 becomes 100.
    if (itemCount() > columns) {
        height -= kPageControlRoom;
    } else {
        height /= 2;
        setHeight(height);
    }
    emotionCollectionView_ = ui::make<ui::CollectionView>(
        ui::Rect{0, 0, frame().width(), height - kPageControlGap}, MainCollectionViewFlowLayout(columns));
    emotionCollectionView_->setBackgroundColor(backgroundColor());
    emotionCollectionView_->registerCell(MainCollectionCell::kReuseIdentifier, [](const std::string&) {
        return std::static_pointer_cast<ui::CollectionViewCell>(
            ui::make<MainCollectionCell>(ui::Rect{{0, 0}, MainCollectionViewFlowLayout::kItemSize}));
    });
    emotionCollectionView_->setShowsHorizontalScrollIndicator(false);
    emotionCollectionView_->setShowsVerticalScrollIndicator(false);
    emotionCollectionView_->setPagingEnabled(true);
    // The view owns the grid, so the grid gets only weak pointers back; strong ones would form a
    // cycle.
    const auto self = selfAs(this);
    emotionCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    emotionCollectionView_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    addSubview(emotionCollectionView_);
    setHeight(emotionCollectionView_->frame().maxY());
    return emotionCollectionView_;
}

const std::shared_ptr<ui::PageControl>& MainCollectionView::emotionPageControl() {
    if (!emotionPageControl_) {
        // Fetching the grid may create it and resize this view, so it happens before the dots get
        // their frame.
        const double top = emotionCollectionView()->frame().maxY() + kPageControlGap;
        emotionPageControl_ = ui::make<ui::PageControl>(ui::Rect{0, top, frame().width(), kPageControlRoom});
        emotionPageControl_->setCurrentPageIndicatorTintColor(ui::Color::white(kMainGridCurrentDotWhite));
        emotionPageControl_->setPageIndicatorTintColor(ui::Color::white(kMainGridOtherDotWhite));
        emotionPageControl_->setBackgroundColor(ui::Color::clear());
        // A single page shows no dots, which is why reloadData reserves room for them only when
        // there is more than one page.
        emotionPageControl_->setHidesForSinglePage(true);
        addSubview(emotionPageControl_);
    }
    return emotionPageControl_;
}

void MainCollectionView::reloadData() {
    const int columns = perRow();
    const int count = itemCount();
    const int pageSize = 2 * columns;
    const auto& pageControl = emotionPageControl();
    const auto& grid = emotionCollectionView();
    // Rounds up to whole pages: with 4 columns a page holds 8, so 9 entries give (9 + 7) / 8 = 2
    // pages and no entries give 0.
    pageControl->setNumberOfPages((count + pageSize - 1) / pageSize);

    ui::Rect gridFrame = grid->frame();
    if (count > columns) {
        gridFrame.size.height = kTwoRowsHeight;
        grid->setFrame(gridFrame);
        // Three heights are possible: two rows with room for the dots when the entries exceed a
        // page, two rows alone when they fit on one, and a single row with a bottom margin in the
        // other branch.
        setHeight(count > pageSize ? gridFrame.maxY() + kPageControlRoom : gridFrame.maxY());
    } else {
        gridFrame.size.height = kOneRowHeight;
        grid->setFrame(gridFrame);
        setHeight(gridFrame.maxY() + kOneRowBottomMargin);
    }
    ui::Rect indicatorFrame = pageControl->frame();
    // The grid's height has just changed, so the dots are moved to stay below it.
    indicatorFrame.origin.y = gridFrame.maxY() + kPageControlGap;
    pageControl->setFrame(indicatorFrame);
    grid->reloadData();
}

// Turns a cell position into an entry index. With 4 columns and 6 entries, positions 0, 1, 2, 3
// give entries 0, 4, 1, 5: even offsets fill the top row and odd ones the bottom row. On the
// second page, position 9 gives 8 + 0 + 4 = 12. A single row needs no translation. The result can
// reach count or beyond, so callers must check it before indexing.
int MainCollectionView::changeIndex_Count(int position, int count) const {
    const int columns = perRow();
    if (columns >= count) {
        return position;
    }
    const int pageSize = 2 * columns;
    const int pageStart = position / pageSize * pageSize;
    const int offset = position - pageStart;
    return pageStart + offset / 2 + columns * (offset % 2);
}

void MainCollectionView::willMoveToSuperview(ui::View* newSuperview) {
    // The superview is null when the view is being removed, and then there is nothing to reload.
    if (newSuperview) {
        reloadData();
    }
}

int MainCollectionView::numberOfItems(ui::CollectionView&, int) {
    const int columns = perRow();
    const int count = itemCount();
    if (count <= columns) {
        return count;
    }
    const int pageSize = 2 * columns;
    // Pads the last page to full size, because a late position can hold an early entry. With 4
    // columns and 5 entries, entry 3 sits at position 6, which a plain count of 5 would never
    // reach.
    return (count + pageSize - 1) / pageSize * pageSize;
}

std::shared_ptr<ui::CollectionViewCell> MainCollectionView::cellForItem(ui::CollectionView& collectionView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MainCollectionCell>(
        collectionView.dequeueReusableCell(MainCollectionCell::kReuseIdentifier, indexPath));
    const auto content = manager();
    const int count = content ? static_cast<int>(content->emotions.size()) : 0;
    const int index = changeIndex_Count(indexPath.item(), count);
    if (index < count) {
        cell->setType(type_);
        cell->setItem(content->emotions[static_cast<std::size_t>(index)]);
    } else {
        // A padding position clears its cell, since a reused one could still show an earlier
        // entry.
        cell->setItem(nullptr);
    }
    return cell;
}

void MainCollectionView::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto content = manager();
    const int count = content ? static_cast<int>(content->emotions.size()) : 0;
    const int index = changeIndex_Count(indexPath.item(), count);
    const auto listener = delegate_.lock();
    // Taps on padding cells are ignored. The delegate gets the entry's index in the path, not the
    // position of the cell.
    if (index < count && listener) {
        listener->didSelecteEmotion_atIndexPath(content->emotions[static_cast<std::size_t>(index)],
                                                ui::IndexPath{indexPath.section, index});
    }
}

void MainCollectionView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = frame().width();
    if (width <= 0) {
        return;
    }
    // Rounds to the nearest page: at width 320, an offset of 170 gives floor(10 / 320) + 1 = 1,
    // and 0 gives floor(-0.5) + 1 = 0. The early return above keeps the division away from a zero
    // width.
    const double page = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
    emotionPageControl()->setCurrentPage(static_cast<int>(page));
}

}  // namespace lumesca
