/*
 * Feeds a non-scrolling collection view from a list of shortcuts and reports taps to a weakly held
 * listener. The view is its own data source and delegate, so cell count, size, insets and contents
 * are read from its fields whenever the collection asks. The inner collection is made on first
 * use, and its height is fixed at that moment. Sizes should therefore be set before anything else
 * touches the collection.
 */
#include "frame/ParentCollectionView.h"

#include "frame/ParentCollectionCell.h"

namespace lumesca {

ParentCollectionView::ParentCollectionView(ui::Rect frame, Items items)
    : View(frame), arrItems_(std::move(items)) {}

void ParentCollectionView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
}

const std::shared_ptr<ui::CollectionView>& ParentCollectionView::collection() {
    if (!collection_) {
        // Two rows of cells plus three gaps of the top inset: above, between and below. Cells 80
        // high with a top inset of 10 give 2 x 80 + 3 x 10 = 190. Without resizing the grid takes
        // this view's own height. Later calls skip this whole block, so changed sizes do not alter
        // the height again.
        const double height = bResize_ ? cellSize_.height * 2 + edgeInsets_.top * 3 : frame().height();
        ui::CollectionViewFlowLayout layout;
        layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Vertical;
        collection_ = ui::make<ui::CollectionView>(ui::Rect{0, 0, frame().width(), height}, layout);
        collection_->setBackgroundColor(ui::Color::white());
        collection_->setBounces(false);
        collection_->setPagingEnabled(true);
        collection_->setShowsHorizontalScrollIndicator(false);
        collection_->setShowsVerticalScrollIndicator(false);
        collection_->setScrollEnabled(false);
        collection_->registerCell(ParentCollectionCell::kReuseIdentifier, [](const std::string&) {
            return std::static_pointer_cast<ui::CollectionViewCell>(ui::make<ParentCollectionCell>());
        });
        const auto self = selfAs(this);
        // Handed over as weak pointers, because this view owns the collection and a strong pointer
        // back would be a cycle.
        collection_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        collection_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        addSubview(collection_);
    }
    return collection_;
}

void ParentCollectionView::setcellSize_EdgeInsets_ResizeHeight(bool resize, ui::Size cellSize,
                                                               ui::EdgeInsets insets) {
    // The fields are stored first because collection() below may build the grid from them; asking
    // for it earlier would fix the height from the old values.
    bResize_ = resize;
    cellSize_ = cellSize;
    edgeInsets_ = insets;
    ui::Rect resized = frame();
    resized.size.height = collection()->frame().height();
    setFrame(resized);
}

void ParentCollectionView::reloadData(Items items) {
    // The new list must be in place before the reload, which makes the collection ask for counts
    // and cells again.
    arrItems_ = std::move(items);
    collection()->reloadData();
}

int ParentCollectionView::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(arrItems_.size());
}

std::shared_ptr<ui::CollectionViewCell> ParentCollectionView::cellForItem(ui::CollectionView& collectionView,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ParentCollectionCell>(
        collectionView.dequeueReusableCell(ParentCollectionCell::kReuseIdentifier, indexPath));
    // The cell takes its size before it is filled, since its layout is computed from its bounds.
    // The list entry is read directly, so the list must hold no null pointers.
    cell->setFrame({{0, 0}, cellSize_});
    const auto& item = arrItems_[static_cast<std::size_t>(indexPath.item())];
    cell->CreateMainCollectionCell_Name_HasNewMsg(item->iconName, item->itemTitle, item->bHasNewMsg);
    return cell;
}

std::optional<ui::Size> ParentCollectionView::sizeForItem(ui::CollectionView&, const ui::IndexPath&) {
    return cellSize_;
}

std::optional<ui::EdgeInsets> ParentCollectionView::insetForSection(ui::CollectionView&, int) {
    return edgeInsets_;
}

void ParentCollectionView::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto listener = delegate_.lock();
    const auto index = static_cast<std::size_t>(indexPath.item());
    // The listener is locked once and stays alive through both calls. A negative item number
    // becomes a huge unsigned index and fails the range test.
    if (listener && index < arrItems_.size()) {
        listener->TouchedTitle(arrItems_[index]->itemTitle);
        listener->TouchedIndex(indexPath.item());
    }
}

}  // namespace lumesca
