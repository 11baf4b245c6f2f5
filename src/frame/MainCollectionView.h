#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "screens/CollectionItem.h"
#include "screens/MainCollectionManager.h"

namespace ui {
class PageControl;
}

namespace lumesca {

class MainCollectionView;

class MainCollectionViewDataSource {
  public:
    virtual ~MainCollectionViewDataSource() = default;
    virtual std::shared_ptr<MainCollectionManager> emotionManagerForView(MainCollectionView& view) = 0;
};

class MainCollectionViewDelegate {
  public:
    virtual ~MainCollectionViewDelegate() = default;
    // Items per row; none keeps two.
    virtual std::optional<int> numberOfPerRow() { return std::nullopt; }
    // A tapped entry, with an index path whose row is the entry's index in the manager's list.
    virtual void didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>& /*item*/,
                                               const ui::IndexPath& /*indexPath*/) {}
};

// The block of entry icons on the home tabs: a sideways paged grid of two rows with a page indicator
// below it. It shows the entries row by row although the grid fills each page column by column, pads the
// last page with empty cells, sizes itself to its content on every reload and reports taps; what an entry
// opens is its owner's business.
class MainCollectionView : public ui::View,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate {
  public:
    static constexpr double kPageControlRoom = 35;
    static constexpr double kPageControlGap = 3;
    static constexpr double kTwoRowsHeight = 169;
    static constexpr double kOneRowHeight = 84.5;
    static constexpr double kOneRowBottomMargin = 10;

    explicit MainCollectionView(ui::Rect frame = {});
    void init() override;
    // Follows its parent's width on the light grey ground of the home tabs.
    void setup();
    // Set by setup; nothing reads it.
    bool isShowEmotionStoreButton() const { return isShowEmotionStoreButton_; }

    // Keeps a cell size, insets and a resize flag for the grid (no screen sets them), and sizes the view to
    // its grid.
    void setcellSize_EdgeInsets_ResizeHeight(ui::Size cellSize, ui::EdgeInsets edgeInsets, bool resizeHeight);
    ui::Size cellSize() const { return cellSize_; }
    ui::EdgeInsets edgeInsets() const { return edgeInsets_; }
    bool bResize() const { return bResize_; }

    void setDelegate(std::weak_ptr<MainCollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDataSource(std::weak_ptr<MainCollectionViewDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }
    const std::string& type() const { return type_; }
    // Handed to every cell; the home tabs use "0" (icons shipped with the app).
    void setType(std::string type) { type_ = std::move(type); }

    // Resizes the grid and the view to the entries and reloads the grid.
    void reloadData();
    // Both made on first use, after the view has its frame.
    const std::shared_ptr<ui::CollectionView>& emotionCollectionView();
    const std::shared_ptr<ui::PageControl>& emotionPageControl();

    // The entry index shown at cell `position` when there are `count` entries.
    int changeIndex_Count(int position, int count) const;

    void willMoveToSuperview(ui::View* newSuperview) override;

    // The grid's data source and delegate.
    int numberOfItems(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  private:
    int perRow() const;
    std::shared_ptr<MainCollectionManager> manager();
    int itemCount();
    void setHeight(double height);

    std::weak_ptr<MainCollectionViewDelegate> delegate_;
    std::weak_ptr<MainCollectionViewDataSource> dataSource_;
    std::string type_;
    bool isShowEmotionStoreButton_ = false;
    ui::Size cellSize_;
    ui::EdgeInsets edgeInsets_;
    bool bResize_ = false;
    std::shared_ptr<ui::CollectionView> emotionCollectionView_;
    std::shared_ptr<ui::PageControl> emotionPageControl_;
};

}  // namespace lumesca
