/*
 * Shows titled sections of items in two columns, in a grid that does not scroll but takes its
 * height from its content. A reload asks the data source for the counts, sizes the grid and this
 * view, reloads the cells and then places the section headers, which are kept as subviews of the
 * grid. Taps on items and on the headers' buttons are passed to the delegate. The data source and
 * the delegate are held weakly, and without them the grid is empty and taps do nothing.
 */
#include "screens/InfoCollectionView.h"

#include <algorithm>

#include "foundation/Log.h"
#include "platform/ui/Screen.h"
#include "widgets/InfoCollectionCell.h"

namespace lumesca {

InfoCollectionView::InfoCollectionView(ui::Rect frame) : View(frame) {}

void InfoCollectionView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
}

// Built on first use, with the width of the main screen rather than of this view's frame. The
// layout's spacing must agree with the item width worked out in the reload, or two items no longer
// fit in a row.
const std::shared_ptr<ui::CollectionView>& InfoCollectionView::collection() {
    if (!collection_) {
        const double width = ui::Screen::main().width();
        ui::CollectionViewFlowLayout layout;
        layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Vertical;
        layout.headerReferenceSize = {width, InfoCollectionSectionHeader::kHeight};
        layout.sectionInset = {kSpacing, kSpacing, kSpacing, kSpacing};
        layout.minimumLineSpacing = kSpacing;
        layout.minimumInteritemSpacing = kSpacing;
        collection_ = ui::make<ui::CollectionView>(ui::Rect{0, 0, width, fViewHeight_}, layout);
        collection_->setBackgroundColor(ui::Color::white());
        collection_->setScrollEnabled(false);
        collection_->setBounces(false);
        collection_->setPagingEnabled(true);
        collection_->setShowsHorizontalScrollIndicator(false);
        collection_->setShowsVerticalScrollIndicator(false);
        collection_->registerCell(InfoCollectionCell::kReuseIdentifier, [](const std::string&) {
            return std::static_pointer_cast<ui::CollectionViewCell>(ui::make<InfoCollectionCell>());
        });
        const auto self = selfAs(this);
        collection_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        collection_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        addSubview(collection_);
    }
    return collection_;
}

// Without a data source there are no sections, a source that gives no number counts as one
// section, and a negative number counts as none.
int InfoCollectionView::sectionCount() {
    const auto source = dataSource_.lock();
    return source ? std::max(0, source->numberOfSectionsInInfoCollectionView(*this).value_or(1)) : 0;
}

// A negative count is raised to 0 here, so the row arithmetic and the grid never see one.
int InfoCollectionView::itemCount(int section) {
    const auto source = dataSource_.lock();
    return source ? std::max(0, source->infoCollectionView_numberOfItemsInSection(*this, section)) : 0;
}

void InfoCollectionView::reloadData() {
    // Two items share the width with three gaps, left, middle and right. A spacing of 10 on a
    // screen 320 wide gives (320 - 30) / 2 = 145.
    const double width = (ui::Screen::main().width() - 3 * kSpacing) / 2;
    cellSize_ = {width, kCellAspect * width};
    const int sections = sectionCount();
    // Without sections the height from the reload before is kept, not set to zero.
    if (sections > 0) {
        double height = 0;
        for (int section = 0; section < sections; ++section) {
            // Rounds up, so 5 items take 3 rows and the last row is half filled.
            const int rows = (itemCount(section) + 1) / 2;
            // A section with nothing in it still shows its header: an empty history keeps its title and
            // its way into the whole list.
            height += rows > 0 ? rows * (cellSize_.height + kRowExtra) : InfoCollectionSectionHeader::kHeight;
        }
        fViewHeight_ = height;
    }
    const auto& grid = collection();
    // Set before the reload and the header placement, because the header frames are computed from
    // this same layout.
    grid->layout().itemSize = cellSize_;
    ui::Rect gridFrame = grid->frame();
    gridFrame.size.height = fViewHeight_;
    grid->setFrame(gridFrame);
    ui::Rect ownFrame = frame();
    ownFrame.size.height = getInfoCollectionViewHeight();
    setFrame(ownFrame);
    LOG_DEBUG("_fViewHeight = {:f}", fViewHeight_);
    grid->reloadData();
    // Comes after the grid's reload, since it takes the section and item counts from the grid.
    placeSectionHeaders();
}

// Header views are reused from one reload to the next, and a header's position in the list is its
// section number. Surplus ones are removed, missing ones are made, and then each gets its frame,
// tag and titles again.
void InfoCollectionView::placeSectionHeaders() {
    const auto& grid = collection();
    std::vector<int> counts;
    for (int section = 0; section < grid->numberOfSections(); ++section) {
        counts.push_back(grid->numberOfItems(section));
    }
    // The frames come from the grid's own layout, given the grid's counts and size, so the headers
    // land in the space that layout leaves for them.
    const auto frames = grid->layout().layout(counts, grid->bounds().size);
    const auto source = dataSource_.lock();
    while (headers_.size() > counts.size()) {
        headers_.back()->removeFromSuperview();
        headers_.pop_back();
    }
    for (std::size_t section = 0; section < counts.size(); ++section) {
        if (section == headers_.size()) {
            auto header = ui::make<InfoCollectionSectionHeader>(frames.headers[section]);
            header->setDelegate(std::weak_ptr<InfoCollectionSectionHeaderDelegate>(selfAs(this)));
            grid->addSubview(header);
            headers_.push_back(std::move(header));
        }
        const auto& header = headers_[section];
        header->setFrame(frames.headers[section]);
        // Renewed at each placement, so the tag matches the section the header now stands for.
        header->setTag(static_cast<int>(section));
        // With no source or no manager for the section, the header gets an empty title and no
        // button name, which also clears what a reused header showed before.
        const auto manager =
            source ? source->managerForInfoCollectionView_atSection(*this, static_cast<int>(section))
                   : nullptr;
        header->setTitle_Param(manager ? manager->infoSectionTitle : std::string(),
                               manager ? manager->infoSectionRightBtnName : std::string());
    }
}

int InfoCollectionView::numberOfSections(ui::CollectionView&) {
    return sectionCount();
}

int InfoCollectionView::numberOfItems(ui::CollectionView&, int section) {
    return itemCount(section);
}

std::shared_ptr<ui::CollectionViewCell> InfoCollectionView::cellForItem(ui::CollectionView& collectionView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<InfoCollectionCell>(
        collectionView.dequeueReusableCell(InfoCollectionCell::kReuseIdentifier, indexPath));
    cell->setFrame({{0, 0}, cellSize_});
    const auto source = dataSource_.lock();
    // The manager is asked for again for each cell, so a cell shows what the source holds at that
    // moment.
    const auto manager =
        source ? source->managerForInfoCollectionView_atSection(*this, indexPath.section) : nullptr;
    const auto row = static_cast<std::size_t>(indexPath.item());
    // A count larger than the manager's list shows empty items rather than reading past it.
    cell->CreateInfoCollectionCell(manager && row < manager->infoItems.size() ? manager->infoItems[row]
                                                                              : InfoItem{});
    return cell;
}

void InfoCollectionView::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    LOG_DEBUG("indexPath = {}-{}", indexPath.section, indexPath.item());
    if (const auto listener = delegate_.lock()) {
        listener->infoCollectionView_didSelectInfoItem_AtIndexPath(*this, indexPath);
    }
}

// Called with the section whose header button was pressed; the number is passed on unchanged,
// together with this view.
void InfoCollectionView::didSelectSectionRightBtnAtSection(int section) {
    if (const auto listener = delegate_.lock()) {
        listener->infoCollectionView_didSelectSectionRightBtnAtSection(*this, section);
    }
}

}  // namespace lumesca
