#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;

// One item of a collection; reused by identifier like table cells.
class CollectionViewCell : public View {
  public:
    explicit CollectionViewCell(std::string reuseIdentifier = {})
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    void init() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

  private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) = 0;
};

// Optional questions of a flow layout and reports of selection; nullopt means "use the layout's value".
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    virtual std::optional<Size> sizeForItem(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacing(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacing(CollectionView&, int) { return std::nullopt; }
    virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
};

// Items laid out by a flow layout, with cells only for the items in view and reuse by identifier.
// Cells are made through dequeueReusableCell from a class registered for the identifier.
class CollectionView : public ScrollView {
  public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>(const std::string& identifier)>;

    CollectionView(Rect frame, CollectionViewFlowLayout layout);

    CollectionViewFlowLayout& layout() { return layout_; }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // One delegate for the scroll events and the layout's questions, as on the phone; this hides the scroll
    // view's setter, so a collection cannot be given a delegate that hears only its scrolling.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    void setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
        setDelegate(std::move(delegate));
    }
    // The delegate as a collection delegate; null when there is none or it answers no collection questions.
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const;

    void registerCell(const std::string& identifier, CellFactory factory);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                            const IndexPath& indexPath);

    void reloadData();
    int numberOfSections() const { return static_cast<int>(counts_.size()); }
    int numberOfItems(int section) const;
    Rect frameForItem(const IndexPath& indexPath) const;
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;

    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    // A person tapping an item.
    bool tapItem(const IndexPath& indexPath);

    void layoutSubviews() override;

  protected:
    void contentOffsetDidChange() override;

  private:
    void tile();
    void recycle(const IndexPath& indexPath);

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::vector<int> counts_;
    CollectionViewFlowLayout::Result frames_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
    std::map<std::string, CellFactory> factories_;
    std::set<IndexPath> selected_;
    bool allowsMultipleSelection_ = false;
    bool loaded_ = false;
    bool tiling_ = false;
};

}  // namespace ui
