/*
 * Runs an endless pager on five cells: three in a scroll view that rests on the middle one, and
 * two waiting. init has to come first, as it makes the scroll view the rest uses. reloadData sets
 * a flag and asks for layout, where rebuild queries the data source and fills both cell lists.
 * Scrolling restyles the cells, and when it ends on an outer page, turnPage rotates the lists and
 * the offset jumps back to the middle.
 */
#include "widgets/SBPageFlowView.h"

#include <cmath>

#include "platform/ui/ImageView.h"

namespace lumesca {

SBPageFlowView::SBPageFlowView(ui::Rect frame) : View(frame) {}

void SBPageFlowView::init() {
    View::init();
    setClipsToBounds(true);
    pageSize_ = bounds().size;
    container_ = ui::make<ui::View>(bounds());
    container_->setBackgroundColor(ui::Color::clear());
    addSubview(container_);
    scrollView_ = ui::make<ui::ScrollView>(bounds());
    // rebuild makes this scroll view one page in size, so a paging step is one page; with clipping
    // off, neighbours show up to the flow view's own edge.
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    container_->addSubview(scrollView_);
}

void SBPageFlowView::reloadData() {
    needsReload_ = true;
    setNeedsLayout();
}

void SBPageFlowView::queueReusableCell(std::shared_ptr<ui::View> cell) {
    if (cell) {
        reusableCells_.push_back(std::move(cell));
    }
}

std::shared_ptr<ui::View> SBPageFlowView::cellForItemAtCurrentIndex() const {
    if (inUseCells_.size() == 1) {
        return inUseCells_.front();
    }
    return inUseCells_.size() > 1 ? inUseCells_[1] : nullptr;
}

// Not a modulo: with six pages, -2 gives 5 just as -1 does. It therefore suits steps of one page,
// and steps of two use the wrapped lambdas instead.
int SBPageFlowView::validPageValue(int index) const {
    if (index < 0) {
        return pageCount_ - 1;
    }
    return index >= pageCount_ ? 0 : index;
}

double SBPageFlowView::offsetAlongAxis() const {
    const ui::Point offset = scrollView_->contentOffset();
    return vertical() ? offset.y : offset.x;
}

void SBPageFlowView::layoutSubviews() {
    container_->setFrame(bounds());
    if (needsReload_) {
        rebuild();
    }
}

void SBPageFlowView::rebuild() {
    // Walks a copy, because removing a subview changes the list being walked.
    for (const auto& subview : std::vector(scrollView_->subviews())) {
        subview->removeFromSuperview();
    }
    if (const auto source = dataSource_.lock()) {
        pageCount_ = std::max(0, source->numberOfPagesInFlowView(*this));
        pageSize_ = source->sizeForPageInFlowView(*this);
    }
    // Emptied before the offset changes below, so a scroll callback during the rebuild finds no
    // old cells to restyle.
    visibleLocation_ = 0;
    visibleLength_ = 0;
    inUseCells_.clear();
    reusableCells_.clear();
    const double width = pageSize_.width;
    const double height = pageSize_.height;
    if (pageCount_ == 0 && defaultImageView_) {
        defaultImageView_->setFrame({0, 0, width, height});
        scrollView_->addSubview(defaultImageView_);
    }
    const bool paging = pageCount_ >= 2;
    scrollView_->setScrollEnabled(paging);
    const ui::Size own = bounds().size;
    scrollView_->setFrame({(own.width - width) / 2, (own.height - height) / 2, width, height});
    scrollView_->setContentSize(vertical() ? ui::Size{width, 3 * height} : ui::Size{3 * width, height});
    const double page = paging ? pageLength() : 0;
    // With pages 300 wide the content is 900 and the offset 300, which shows slot 1, the current
    // page; a single page sits in slot 0 and needs offset 0.
    scrollView_->setContentOffset(vertical() ? ui::Point{0, page} : ui::Point{page, 0});
    loadCells();
    refreshVisibleCellAppearance();
}

std::shared_ptr<ui::View> SBPageFlowView::placeCell(int page, double x, bool tagged) {
    const auto source = dataSource_.lock();
    auto cell = source ? source->flowView_cellForPageAtIndex(*this, page) : nullptr;
    if (cell) {
        if (tagged) {
            cell->setTag(page + kCellTagBase);
        }
        // Along x whatever the orientation, as the flow view always placed them.
        cell->setFrame({x, 0, pageSize_.width, pageSize_.height});
        scrollView_->addSubview(cell);
    }
    return cell;
}

void SBPageFlowView::loadCells() {
    if (pageCount_ == 0) {
        return;
    }
    if (pageCount_ == 1) {
        if (auto cell = placeCell(0, 0, true)) {
            inUseCells_.push_back(std::move(cell));
        }
        return;
    }
    visibleLocation_ = 0;
    visibleLength_ = 3;
    const double width = pageSize_.width;
    for (int slot = 0; slot < 3; ++slot) {
        // With six pages and page 0 current, the slots take pages 5, 0 and 1. With two pages they
        // take 1, 0 and 1, so the data source has to give two separate cells for page 1.
        if (auto cell = placeCell(validPageValue(currentPageIndex_ - 1 + slot), slot * width, true)) {
            inUseCells_.push_back(std::move(cell));
        }
    }
    // In C++ -2 % 6 is -2; adding 6 and taking the remainder again gives 4.
    const auto wrapped = [this](int index) { return ((index % pageCount_) + pageCount_) % pageCount_; };
    // Order matters: turnPage expects the cell waiting behind at index 0 and the one ahead at
    // index 1.
    for (const auto& [page, x] : {std::pair{wrapped(currentPageIndex_ - 2), 0.0},
                                  std::pair{wrapped(currentPageIndex_ + 2), 2 * width}}) {
        if (auto cell = placeCell(page, x, false)) {
            reusableCells_.push_back(std::move(cell));
        }
    }
}

void SBPageFlowView::refreshVisibleCellAppearance() {
    if (minimumPageAlpha_ == 1 && minimumPageScale_ == 1) {
        return;
    }
    const double length = pageLength();
    const double offset = offsetAlongAxis();
    const int last = std::min(visibleLocation_ + visibleLength_, static_cast<int>(inUseCells_.size()));
    for (int index = visibleLocation_; index < last; ++index) {
        const auto& cell = inUseCells_[static_cast<std::size_t>(index)];
        const double distance = std::abs(index * length - offset);
        double alpha = minimumPageAlpha_;
        double inset = length * (1 - minimumPageScale_) / 2;
        if (distance < length) {
            // For pages 300 long at distance 150, with minimum alpha 0.5 and scale 0.8, alpha is
            // 0.75 and the inset 15 on every side. At a full page's distance both formulas reach
            // the values set above, so nothing jumps.
            alpha = 1 - distance / length * (1 - minimumPageAlpha_);
            inset = distance * (1 - minimumPageScale_) / 2;
        }
        cell->setAlpha(alpha);
        const double width = pageSize_.width - 2 * inset;
        const double height = pageSize_.height - 2 * inset;
        cell->setFrame(vertical() ? ui::Rect{inset, index * pageSize_.height + inset, width, height}
                                  : ui::Rect{index * pageSize_.width + inset, inset, width, height});
    }
}

void SBPageFlowView::scrollViewDidScroll(ui::ScrollView&) {
    if (pageCount_ > 1) {
        refreshVisibleCellAppearance();
    }
}

void SBPageFlowView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // turnPage indexes both lists without checks, so it runs only with the full three and two
    // cells.
    if (pageCount_ < 2 || inUseCells_.size() != 3 || reusableCells_.size() != 2) {
        return;
    }
    const double offset = offsetAlongAxis();
    // Pages 300 wide rest at 300: 600 means one page on, under 1 means one page back, and anything
    // between leaves the page as it was.
    if (offset >= 2 * pageLength()) {
        turnPage(true);
    } else if (offset < 1) {
        turnPage(false);
    } else {
        return;
    }
    if (const auto listener = delegate_.lock()) {
        listener->didScrollToPage_inFlowView(currentPageIndex_, *this);
    }
    // turnPage has moved the cells by one slot, so jumping back to the middle keeps the same page
    // in view.
    const double page = pageLength();
    scrollView_->setContentOffset(vertical() ? ui::Point{0, page} : ui::Point{page, 0});
}

void SBPageFlowView::turnPage(bool forward) {
    currentPageIndex_ = validPageValue(currentPageIndex_ + (forward ? 1 : -1));
    const auto wrapped = [this](int index) { return ((index % pageCount_) + pageCount_) % pageCount_; };
    // Forward: the first cell leaves to wait two pages behind, the cell waiting ahead comes in last, and
    // the cell that waited behind now waits two pages ahead for a new page. Backward mirrors it.
    auto leaving = forward ? inUseCells_.front() : inUseCells_.back();
    auto arriving = forward ? reusableCells_[1] : reusableCells_[0];
    auto waiting = forward ? reusableCells_[0] : reusableCells_[1];
    // With six pages, going from 0 to 1: in use 5, 0, 1 becomes 0, 1, 2; the cell of page 5 waits
    // behind, and the one that showed page 4 is to show page 3.
    if (forward) {
        inUseCells_.erase(inUseCells_.begin());
        inUseCells_.push_back(arriving);
        reusableCells_ = {leaving, waiting};
    } else {
        inUseCells_.pop_back();
        inUseCells_.insert(inUseCells_.begin(), arriving);
        reusableCells_ = {waiting, leaving};
    }
    const double width = pageSize_.width;
    for (std::size_t slot = 0; slot < inUseCells_.size(); ++slot) {
        // Tags all three again, because loadCells leaves the waiting cells untagged.
        inUseCells_[slot]->setTag(validPageValue(currentPageIndex_ - 1 + static_cast<int>(slot)) +
                                  kCellTagBase);
        inUseCells_[slot]->setFrame({static_cast<double>(slot) * width, 0, width, pageSize_.height});
    }
    reusableCells_[0]->setFrame({0, 0, width, pageSize_.height});
    reusableCells_[1]->setFrame({2 * width, 0, width, pageSize_.height});
    const int newPage = wrapped(currentPageIndex_ + (forward ? 2 : -2));
    waiting->setTag(newPage + kCellTagBase);
    if (const auto listener = delegate_.lock()) {
        listener->didReloadData_cellForPageAtIndex(waiting, newPage);
    }
}

}  // namespace lumesca
