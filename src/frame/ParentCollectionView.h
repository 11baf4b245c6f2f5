/*
 * Declares a shortcut grid and the listener that hears its taps. The grid holds the list and the
 * cell measurements, and answers the inner collection view's questions from them. The owner sets
 * the measurements first, then supplies items through reloadData, and receives each valid tap
 * through the listener.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "screens/CollectionItem.h"

namespace lumesca {

// Both calls are made for one tap, the title first and then the index, so a listener should act in
// only one of them unless it wants two reactions.
class ParentCollectionViewDelegate {
  public:
    virtual ~ParentCollectionViewDelegate() = default;
    virtual void TouchedIndex(int index) = 0;
    virtual void TouchedTitle(const std::string& title) = 0;
};

// The shortcut grid of a child card: a fixed grid of icons that does not scroll.
class ParentCollectionView : public ui::View,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
  public:
    using Items = std::vector<std::shared_ptr<CollectionItem>>;

    ParentCollectionView(ui::Rect frame, Items items);
    void init() override;

    // Held weakly: the grid does not keep its listener alive, and taps are dropped once the
    // listener is gone.
    void setDelegate(std::weak_ptr<ParentCollectionViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // Keeps the sizes and takes the grid's height; `resize` makes the grid two rows of cells high.
    void setcellSize_EdgeInsets_ResizeHeight(bool resize, ui::Size cellSize, ui::EdgeInsets insets);
    // Replaces the whole list; nothing is merged with the old one.
    void reloadData(Items items);

    // Made on first use.
    const std::shared_ptr<ui::CollectionView>& collection();
    const Items& arrItems() const { return arrItems_; }
    ui::Size cellSize() const { return cellSize_; }
    const ui::EdgeInsets& edgeInsets() const { return edgeInsets_; }

    // The section number is ignored, so any section asked about reports the full list.
    int numberOfItems(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collectionView,
                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collectionView, int section) override;
    void didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

  private:
    std::weak_ptr<ParentCollectionViewDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> collection_;
    // The items are shared with whoever supplied them, so a change made to one elsewhere shows
    // when its cell is next filled.
    Items arrItems_;
    ui::Size cellSize_;
    ui::EdgeInsets edgeInsets_;
    // Read only while the collection is being made.
    bool bResize_ = false;
};

}  // namespace lumesca
