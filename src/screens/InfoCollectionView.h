#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "screens/InfoCollectionManager.h"
#include "widgets/InfoCollectionSectionHeader.h"

namespace lumesca {

class InfoCollectionView;

class InfoCollectionViewDataSource {
  public:
    virtual ~InfoCollectionViewDataSource() = default;
    // None: one section.
    virtual std::optional<int> numberOfSectionsInInfoCollectionView(InfoCollectionView&) {
        return std::nullopt;
    }
    virtual int infoCollectionView_numberOfItemsInSection(InfoCollectionView& view, int section) = 0;
    virtual std::shared_ptr<const InfoCollectionManager> managerForInfoCollectionView_atSection(
        InfoCollectionView& view, int section) = 0;
};

class InfoCollectionViewDelegate {
  public:
    virtual ~InfoCollectionViewDelegate() = default;
    // A pressed item, by section and row of the delegate's own data.
    virtual void infoCollectionView_didSelectInfoItem_AtIndexPath(InfoCollectionView& view,
                                                                  const ui::IndexPath& indexPath) = 0;
    virtual void infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView& view,
                                                                      int section) = 0;
};

// A titled grid of news and information items in two columns, one titled section per manager of its data
// source. It does not scroll: it takes the height its items need (an empty section its header's), and the
// screen places it in its own scrolling content (getInfoCollectionViewHeight). Nothing is cached: every
// reload asks the data source again.
class InfoCollectionView : public ui::View,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public InfoCollectionSectionHeaderDelegate {
  public:
    static constexpr double kSpacing = 10;
    static constexpr double kCellAspect = 0.66;
    // Room per row beyond the cell: the two text lines' share of the section's spacing and header.
    static constexpr double kRowExtra = 40;

    explicit InfoCollectionView(ui::Rect frame);
    void init() override;

    void setDelegate(std::weak_ptr<InfoCollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDataSource(std::weak_ptr<InfoCollectionViewDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }

    // Recomputes the item size and the height, resizes itself and reloads the grid.
    void reloadData();
    double getInfoCollectionViewHeight() const { return fViewHeight_ + kSpacing; }

    // Made on first use.
    const std::shared_ptr<ui::CollectionView>& collection();
    ui::Size cellSize() const { return cellSize_; }
    double fViewHeight() const { return fViewHeight_; }
    // The section headers on show, one per section.
    const std::vector<std::shared_ptr<InfoCollectionSectionHeader>>& sectionHeaders() const {
        return headers_;
    }

    // The grid's data source and delegate.
    int numberOfSections(ui::CollectionView& collectionView) override;
    int numberOfItems(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    // A header's right button.
    void didSelectSectionRightBtnAtSection(int section) override;

  private:
    int sectionCount();
    int itemCount(int section);
    void placeSectionHeaders();

    std::weak_ptr<InfoCollectionViewDelegate> delegate_;
    std::weak_ptr<InfoCollectionViewDataSource> dataSource_;
    std::shared_ptr<ui::CollectionView> collection_;
    std::vector<std::shared_ptr<InfoCollectionSectionHeader>> headers_;
    ui::Size cellSize_;
    double fViewHeight_ = 0;
};

}  // namespace lumesca
