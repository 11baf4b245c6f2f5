/*
 * Shows a data source's items as cells, keeping cells only for items whose frames meet the visible
 * bounds. reloadData asks for the counts, has the layout turn them into frames and sets the
 * content size; tile then recycles cells that left and asks the source for those that came in.
 * Layout passes and scrolling both lead to tile, while a new data source or delegate clears
 * loaded_ so that the next layout pass reloads. Selection is kept by index path in selected_,
 * apart from the cells, so it outlives a cell's recycling.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/VisibleCells.h"

namespace ui {

void CollectionViewCell::init() {
    View::init();
    contentView_ = make<View>(bounds());
    addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
}

CollectionView::CollectionView(Rect frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(std::move(layout)) {}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    // The delegate supplies item sizes, insets and spacings, so frames worked out with the former
    // one no longer hold.
    loaded_ = false;
    setNeedsLayout();
}

// Gives null when the delegate is gone or is not a CollectionViewDelegate, so callers must check
// it.
std::shared_ptr<CollectionViewDelegate> CollectionView::collectionDelegate() const {
    // The scroll view holds the one delegate (set as a scroll view, a collection is still asked through it).
    return std::dynamic_pointer_cast<CollectionViewDelegate>(delegate());
}

void CollectionView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

// Takes the most recently pooled cell with this identifier and resets it through prepareForReuse;
// only when the pool has none does the registered factory make a new one. An identifier with no
// factory gives null.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
    if (auto found = pool_.find(identifier); found != pool_.end() && !found->second.empty()) {
        auto cell = std::move(found->second.back());
        found->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = factories_.find(identifier);
    return factory == factories_.end() ? nullptr : factory->second(identifier);
}

int CollectionView::numberOfItems(int section) const {
    // A section out of range counts as empty, so callers can check a path by comparing its row
    // with this count alone.
    return section >= 0 && section < numberOfSections() ? counts_[static_cast<std::size_t>(section)] : 0;
}

void CollectionView::reloadData() {
    // Setting the content size below may move the offset and so call tile. The flag makes such a
    // call return at once, and tile runs a single time at the end, when counts and frames agree.
    tiling_ = true;
    loaded_ = true;
    while (!visible_.empty()) {
        recycle(visible_.begin()->first);
    }
    counts_.clear();
    const auto source = dataSource_.lock();
    const int sections = source ? source->numberOfSections(*this) : 0;
    for (int section = 0; section < sections; ++section) {
        // A negative count from the source is taken as zero, since the count is later used as a
        // size.
        counts_.push_back(std::max(0, source->numberOfItems(*this, section)));
    }
    CollectionViewFlowLayout::Sizing sizing;
    if (const auto listener = collectionDelegate()) {
        std::weak_ptr<CollectionViewDelegate> weak = listener;
        // Each value is asked of the delegate first and falls back to the layout's own when the
        // delegate is gone or gives none. The weak pointer means the closures do not keep the
        // delegate alive.
        sizing.itemSize = [this, weak](const IndexPath& path) {
            const auto asked = weak.lock();
            return asked ? asked->sizeForItem(*this, path).value_or(layout_.itemSize) : layout_.itemSize;
        };
        sizing.sectionInset = [this, weak](int section) {
            const auto asked = weak.lock();
            return asked ? asked->insetForSection(*this, section).value_or(layout_.sectionInset)
                         : layout_.sectionInset;
        };
        sizing.minimumLineSpacing = [this, weak](int section) {
            const auto asked = weak.lock();
            return asked ? asked->minimumLineSpacing(*this, section).value_or(layout_.minimumLineSpacing)
                         : layout_.minimumLineSpacing;
        };
        sizing.minimumInteritemSpacing = [this, weak](int section) {
            const auto asked = weak.lock();
            return asked ? asked->minimumInteritemSpacing(*this, section)
                               .value_or(layout_.minimumInteritemSpacing)
                         : layout_.minimumInteritemSpacing;
        };
    }
    frames_ = layout_.layout(counts_, bounds().size, sizing);
    // Selections whose item no longer exists are dropped: when a section shrinks from 5 items to
    // 3, rows 3 and 4 go. A section that has vanished counts 0 items, so its rows go as well.
    std::erase_if(selected_,
                  [this](const IndexPath& path) { return path.row >= numberOfItems(path.section); });
    setContentSize(frames_.contentSize);
    tiling_ = false;
    tile();
}

// A path outside the current counts gives an empty rectangle instead of an out-of-range read.
Rect CollectionView::frameForItem(const IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfItems(indexPath.section)) {
        return {};
    }
    return frames_
        .items[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
}

void CollectionView::recycle(const IndexPath& indexPath) {
    auto cell = takeVisibleCell(visible_, indexPath);
    // A cell without a reuse identifier is not pooled, since no dequeue could ask for it by name.
    if (cell && !cell->reuseIdentifier().empty()) {
        pool_[cell->reuseIdentifier()].push_back(std::move(cell));
    }
}

void CollectionView::tile() {
    // The data source and the views called below can lead back here; a nested call returns at
    // once, so visible_ does not change under the loops.
    if (tiling_) {
        return;
    }
    tiling_ = true;
    const auto keepAlive = selfAs(this);
    const Rect shown = bounds();
    // Paths are gathered first and recycled afterwards, because recycling takes entries out of the
    // map being walked. It also comes before new cells are requested, so a cell scrolled off one
    // edge can be reused at the other in the same pass.
    std::vector<IndexPath> leaving;
    for (const auto& [path, cell] : visible_) {
        if (!frameForItem(path).intersects(shown)) {
            leaving.push_back(path);
        }
    }
    for (const auto& path : leaving) {
        recycle(path);
    }
    const auto source = dataSource_.lock();
    for (int section = 0; source && section < numberOfSections(); ++section) {
        for (int item = 0; item < numberOfItems(section); ++item) {
            const IndexPath path{section, item};
            const Rect frame = frameForItem(path);
            if (!frame.intersects(shown) || visible_.count(path) != 0) {
                continue;
            }
            auto cell = source->cellForItem(*this, path);
            // An item the source gives no cell for stays out of visible_, so the next pass asks
            // for it again.
            if (!cell) {
                continue;
            }
            cell->setFrame(frame);
            // Set whether selected or not, since a reused cell may still carry the state of the
            // item it showed before.
            cell->setSelected(selected_.count(path) != 0);
            addSubview(cell);
            visible_[path] = cell;
        }
    }
    tiling_ = false;
}

void CollectionView::contentOffsetDidChange() {
    // Before the first load there are no frames to place cells by; the layout pass will load them.
    if (loaded_) {
        tile();
    }
}

void CollectionView::layoutSubviews() {
    if (!loaded_) {
        reloadData();
    } else {
        tile();
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) const {
    return visibleCellAt(visible_, indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    return visibleCellsInOrder(visible_);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    return visiblePathOf(visible_, cell);
}

void CollectionView::selectItem(const IndexPath& indexPath) {
    if (indexPath.row >= numberOfItems(indexPath.section)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        // Walks a copy, because deselectItem erases from selected_ during the loop.
        for (const auto& path : std::set<IndexPath>(selected_)) {
            deselectItem(path);
        }
    }
    selected_.insert(indexPath);
    // An item off screen has no cell to mark; tile applies the selection when it comes into view.
    if (auto cell = cellForItem(indexPath)) {
        cell->setSelected(true);
    }
}

void CollectionView::deselectItem(const IndexPath& indexPath) {
    selected_.erase(indexPath);
    if (auto cell = cellForItem(indexPath)) {
        cell->setSelected(false);
    }
}

// Follows a user's tap: unlike selectItem and deselectItem, it asks the delegate first and tells
// it afterwards. Returns false for a path that does not exist or a refusal. With multiple
// selection a second tap deselects the item; with single selection it selects it again.
bool CollectionView::tapItem(const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= numberOfItems(indexPath.section)) {
        return false;
    }
    // Delegate calls may drop the last outside reference to this view, so one is held until the
    // method returns.
    const auto keepAlive = selfAs(this);
    const auto listener = collectionDelegate();
    if (listener && !listener->shouldSelectItem(*this, indexPath)) {
        return false;
    }
    if (allowsMultipleSelection_ && selected_.count(indexPath) != 0) {
        deselectItem(indexPath);
        if (listener) {
            listener->didDeselectItem(*this, indexPath);
        }
        return true;
    }
    selectItem(indexPath);
    if (listener) {
        listener->didSelectItem(*this, indexPath);
    }
    return true;
}

}  // namespace ui
