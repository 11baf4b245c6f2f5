/*
 * Lays out rows in sections and keeps cells just for the rows that meet the shown area. reloadData
 * asks the source and delegate for counts and heights and stores every position; tile then
 * compares those positions with the bounds, recycles cells that left and asks for cells that came
 * in. Scrolling runs tile alone, so positions stay as computed until the next reload. The tiling_
 * flag guards both steps: calls arriving from the delegate or source in the middle are put off or
 * ignored, because cells and positions may disagree at that moment.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/VisibleCells.h"

namespace ui {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
}

// Nothing is asked of the source here. Clearing loaded_ makes the next layout pass a full reload,
// so several setters in a row cost one reload.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

// Heights, headers and footers come from the delegate, so positions computed with the former one
// no longer hold.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    ScrollView::setDelegate(std::move(delegate));
    loaded_ = false;
    setNeedsLayout();
}

std::shared_ptr<TableViewDelegate> TableView::tableDelegate() const {
    // The scroll view holds the one delegate (set as a scroll view, a table is still asked through it).
    return std::dynamic_pointer_cast<TableViewDelegate>(delegate());
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    // The header's height shifts every section below it, so all positions are computed again.
    // Before the first load there are none, and the first layout takes the header in.
    if (loaded_) {
        reloadData();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    // The footer's height is part of the content size, which computeGeometry sets.
    if (loaded_) {
        reloadData();
    }
}

void TableView::setEditing(bool editing, bool) {
    if (editing != editing_) {
        // Entering or leaving editing can change how many rows may be selected, so the selection
        // starts empty. The copy is needed because deselectRow erases from selected_, and the
        // delegate is not told of these deselections.
        for (const auto& path : std::set<IndexPath>(selected_)) {
            deselectRow(path, false);
        }
    }
    editing_ = editing;
}

// The editing flag adds to the general one: a table that allows many rows at all times does so
// while editing too.
bool TableView::selectsManyRows() const {
    return allowsMultipleSelection_ || (editing_ && allowsMultipleSelectionDuringEditing_);
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto found = pool_.find(identifier);
    // Null means no cell is waiting, and the caller has to make one.
    if (found == pool_.end() || found->second.empty()) {
        return nullptr;
    }
    // Last in, first out: after a reload the first row gets the cell that showed the last one.
    auto cell = std::move(found->second.back());
    found->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              const IndexPath&) {
    // A waiting cell is preferred; otherwise the registered factory makes one. With neither, the
    // result is null. The row itself plays no part in the choice.
    if (auto cell = dequeueReusableCell(identifier)) {
        return cell;
    }
    const auto factory = factories_.find(identifier);
    return factory == factories_.end() ? nullptr : factory->second(identifier);
}

std::size_t TableView::pooledCellCount(const std::string& identifier) const {
    const auto found = pool_.find(identifier);
    return found == pool_.end() ? 0 : found->second.size();
}

// A section outside the table counts as having 0 rows, so other methods can use this as their
// check for sections that are gone.
int TableView::numberOfRows(int section) const {
    return section >= 0 && section < numberOfSections()
               ? static_cast<int>(sections_[static_cast<std::size_t>(section)].rowY.size())
               : 0;
}

double TableView::defaultHeaderHeight(int section, bool hasContent) const {
    // A phone's grouped table leaves a wider band above its first section than between two sections.
    if (style_ == TableViewStyle::Grouped && section == 0 && !hasContent) {
        return 35;
    }
    return defaultFooterHeight(hasContent);
}

double TableView::defaultFooterHeight(bool hasContent) const {
    if (style_ == TableViewStyle::Grouped) {
        return hasContent ? 38 : 18;
    }
    return hasContent ? 22 : 0;
}

// Walks down the content with a running y and stores where each part starts. In a plain table with
// a header view 100 high and one section with a titled header and two rows of 44, the section
// header is at 100, the rows at 122 and 166, and the section footer at 210. It must run with
// tiling_ set, as it calls out to the source and delegate.
void TableView::computeGeometry() {
    const auto source = dataSource();
    const auto listener = tableDelegate();
    indexTitles_.clear();
    double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
    if (tableHeaderView_) {
        // The header view keeps its own height and is stretched to the table's width.
        tableHeaderView_->setFrame({0, 0, bounds().width(), y});
    }
    const int count = source ? std::max(0, source->numberOfSections(*this)) : 0;
    // Only a default height depends on whether a section has a header or footer: a delegate's view is made
    // for that question alone, so it is asked only then.
    const auto hasHeader = [&](int section) {
        return source->titleForHeader(*this, section).has_value() ||
               (listener && listener->viewForHeader(*this, section) != nullptr);
    };
    const auto hasFooter = [&](int section) {
        return source->titleForFooter(*this, section).has_value() ||
               (listener && listener->viewForFooter(*this, section) != nullptr);
    };
    // The sections are laid out again in the storage of the last layout, so reloading a long list allocates
    // nothing for the rows it already had.
    sections_.resize(static_cast<std::size_t>(count));
    sectionsStacked_ = true;
    for (int section = 0; section < count; ++section) {
        Section& geometry = sections_[static_cast<std::size_t>(section)];
        geometry.rowY.clear();
        geometry.rowHeight.clear();
        geometry.rowsStacked = true;
        geometry.headerY = y;
        // A missing answer and a negative one both mean that the delegate has no height to give.
        // The table's own sectionHeaderHeight_ comes next, if it is not negative, and then the
        // default. A height of 0 is an answer and leaves no header.
        geometry.headerHeight = listener ? listener->heightForHeader(*this, section).value_or(-1) : -1;
        if (geometry.headerHeight < 0) {
            geometry.headerHeight = sectionHeaderHeight_ >= 0 ? sectionHeaderHeight_
                                                              : defaultHeaderHeight(section, hasHeader(section));
        }
        y += geometry.headerHeight;
        const int rows = std::max(0, source->numberOfRows(*this, section));
        for (int row = 0; row < rows; ++row) {
            const double height =
                listener ? listener->heightForRow(*this, {section, row}).value_or(rowHeight_) : rowHeight_;
            geometry.rowY.push_back(y);
            geometry.rowHeight.push_back(height);
            // One negative height would put a later row above an earlier one, and the search by
            // halving needs rising positions. Such a section is then walked row by row.
            geometry.rowsStacked = geometry.rowsStacked && height >= 0;
            y += height;
        }
        // Header and footer heights have been replaced when negative, so rows are what can break
        // the order of the sections.
        sectionsStacked_ = sectionsStacked_ && geometry.rowsStacked;
        geometry.footerY = y;
        geometry.footerHeight = listener ? listener->heightForFooter(*this, section).value_or(-1) : -1;
        if (geometry.footerHeight < 0) {
            geometry.footerHeight =
                sectionFooterHeight_ >= 0 ? sectionFooterHeight_ : defaultFooterHeight(hasFooter(section));
        }
        y += geometry.footerHeight;
    }
    if (source) {
        indexTitles_ = source->sectionIndexTitles(*this);
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame({0, y, bounds().width(), tableFooterView_->bounds().height()});
        y += tableFooterView_->bounds().height();
    }
    setContentSize({bounds().width(), y});
}

void TableView::reloadData() {
    // A delegate may reload the table from the very calls a layout makes of it (a footer set from
    // willDisplayCell): the layout in hand finishes on the geometry it began with, and the reload follows it.
    if (tiling_) {
        reloadWanted_ = true;
        return;
    }
    // Recycling and asking for heights can lead back into this table. With the flag up, a nested
    // tile() returns at once and a nested reloadData() is noted for later.
    tiling_ = true;
    loaded_ = true;
    hideRowActions();
    // Ends because recycle takes the cell out of visible_. The cells go in row order, so the last
    // row's cell ends on top of its pool.
    while (!visible_.empty()) {
        recycle(visible_.begin()->first);
    }
    for (auto& [section, header] : headers_) {
        header->removeFromSuperview();
    }
    for (auto& [section, footer] : footers_) {
        footer->removeFromSuperview();
    }
    headers_.clear();
    footers_.clear();
    computeGeometry();
    // Selections survive a reload by position, except those whose row is gone. This has to follow
    // computeGeometry, since it compares with the new row counts.
    std::erase_if(selected_,
                  [this](const IndexPath& path) { return path.row >= numberOfRows(path.section); });
    // Lowered before tile(), which would otherwise return without placing a cell.
    tiling_ = false;
    tile();
}

void TableView::reloadRows(const std::vector<IndexPath>& rows) {
    // Without positions, or in the middle of a layout, rows cannot be renewed one by one. The full
    // reload covers both cases, running now or after the layout in hand.
    if (!loaded_ || tiling_) {
        reloadData();
        return;
    }
    tiling_ = true;
    hideRowActions();
    // The named rows lose their cells, so tile() asks for new ones. The other cells stay and are
    // moved if heights above them changed.
    for (const auto& path : rows) {
        if (visible_.count(path) != 0) {
            recycle(path);
        }
    }
    computeGeometry();
    tiling_ = false;
    tile();
}

void TableView::reloadSections(const std::set<int>& sections) {
    // Rows are gathered first because reloading them changes visible_. Rows off screen need no
    // mention: they have no cell, and get one when they scroll in.
    std::vector<IndexPath> rows;
    for (const auto& [path, cell] : visible_) {
        if (sections.count(path.section) != 0) {
            rows.push_back(path);
        }
    }
    for (const int section : sections) {
        if (auto header = headers_.find(section); header != headers_.end()) {
            header->second->removeFromSuperview();
            headers_.erase(header);
        }
    }
    reloadRows(rows);
}

void TableView::recycle(const IndexPath& indexPath) {
    auto cell = takeVisibleCell(visible_, indexPath);
    if (!cell) {
        return;
    }
    // Cleared so that a cell let go in the middle of a touch does not come back lit for another
    // row.
    cell->setHighlighted(false);
    // A cell without an identifier could not be asked for again, so it is let go instead of
    // pooled.
    if (cell->reuseIdentifier().empty()) {
        return;
    }
    auto& pooled = pool_[cell->reuseIdentifier()];
    // Each pool stops at the largest number of cells shown at one time. If at most 12 were ever
    // shown, a thirteenth waiting cell of the same kind is let go.
    if (pooled.size() < mostCellsShown_) {
        pooled.push_back(std::move(cell));
    }
}

void TableView::contentOffsetDidChange() {
    hideRowActions();
    // Before the first load there are no positions to tile with; the first layout pass does it
    // all.
    if (loaded_) {
        tile();
    }
}

void TableView::layoutSubviews() {
    if (!loaded_) {
        reloadData();
    } else {
        tile();
    }
}

// Brings cells, headers and footers in line with the shown area, changing just what entered or
// left. It is cheap enough to run on every scroll step because stored positions are read and no
// height is asked for.
void TableView::tile() {
    if (tiling_) {
        return;
    }
    tiling_ = true;
    const auto source = dataSource();
    const auto listener = tableDelegate();
    const Rect shown = bounds();
    // A delegate may drop the last outside reference to the table during one of the calls below.
    // This one keeps the members valid until the end of the method.
    const auto keepAlive = selfAs(this);

    // Gathered before recycling, because taking a cell out of visible_ while walking it would
    // break the loop.
    std::vector<IndexPath> leaving;
    for (const auto& [path, cell] : visible_) {
        if (path.section >= numberOfSections() || path.row >= numberOfRows(path.section) ||
            !rectForRow(path).intersects(shown)) {
            leaving.push_back(path);
        }
    }
    // Cells are given back before new ones are asked for, so a row scrolling in can use the cell
    // of the row that just left.
    for (const auto& path : leaving) {
        recycle(path);
    }
    dropHeadersAndFootersOutside(shown);

    // The source is held weakly and may be gone while old sections remain, so without one the
    // range is empty and source is not touched below.
    const auto [firstSection, endSection] = source ? sectionsThatMayShow(shown) : std::pair<int, int>{0, 0};
    for (int section = firstSection; section < endSection; ++section) {
        const auto& geometry = sections_[static_cast<std::size_t>(section)];
        const auto [firstRow, endRow] = geometry.rowsThatMayShow(shown);
        for (int row = firstRow; row < endRow; ++row) {
            const IndexPath path{section, row};
            const Rect frame = rectForRow(path);
            if (!frame.intersects(shown)) {
                continue;
            }
            if (auto existing = visible_.find(path); existing != visible_.end()) {
                // Rows above may have changed height in reloadRows, so a kept cell is placed
                // again.
                existing->second->setFrame(frame);
                continue;
            }
            auto cell = source->cellForRow(*this, path);
            // A row without a cell leaves a gap, and the source is asked for it again on the next
            // pass.
            if (!cell) {
                continue;
            }
            cell->setFrame(frame);
            cell->setSelected(selected_.count(path) != 0);
            // Cells go in at the bottom of the subviews, so headers and footers added at the top
            // cover them where they overlap.
            insertSubview(cell, 0);
            // Entered before the delegate hears of it, so cellForRow already finds the cell from
            // inside willDisplayCell.
            visible_[path] = cell;
            mostCellsShown_ = std::max(mostCellsShown_, visible_.size());
            if (listener) {
                listener->willDisplayCell(*this, *cell, path);
            }
        }
        const Rect headerFrame = rectForHeader(section);
        if (geometry.headerHeight > 0 && headerFrame.intersects(shown) && headers_.count(section) == 0) {
            // A view from the delegate wins over a title from the source. With neither, the band
            // keeps its height and stays empty.
            std::shared_ptr<View> header = listener ? listener->viewForHeader(*this, section) : nullptr;
            if (!header) {
                if (const auto title = source->titleForHeader(*this, section)) {
                    auto label = make<Label>();
                    label->setText(*title);
                    label->setFont(Font::system(14));
                    label->setTextColor(Color::gray());
                    label->setBackgroundColor(Color::rgb(247, 247, 247));
                    header = label;
                }
            }
            if (header) {
                header->setFrame(headerFrame);
                addSubview(header);
                headers_[section] = header;
            }
        }
        const Rect footerFrame = rectForFooter(section);
        // The same rule as for headers: a height of 0 makes no view, and one that is already shown
        // is not made again.
        if (geometry.footerHeight > 0 && footerFrame.intersects(shown) && footers_.count(section) == 0) {
            std::shared_ptr<View> footer = listener ? listener->viewForFooter(*this, section) : nullptr;
            if (!footer) {
                if (const auto title = source->titleForFooter(*this, section)) {
                    auto label = make<Label>();
                    label->setText(*title);
                    label->setFont(Font::system(14));
                    label->setTextColor(Color::gray());
                    footer = label;
                }
            }
            if (footer) {
                footer->setFrame(footerFrame);
                addSubview(footer);
                footers_[section] = footer;
            }
        }
    }
    // Lowered first, since a reload that was put off would otherwise be put off again.
    tiling_ = false;
    reloadIfWanted();
}

void TableView::reloadIfWanted() {
    // The request is cleared before it is served, so one made during the reload counts as new.
    if (!std::exchange(reloadWanted_, false)) {
        return;
    }
    // One reload follows the layout that asked for it; a delegate that asks again from that reload's own
    // calls waits for the next layout pass, as on the phone, instead of reloading without end.
    if (reloadingAfterLayout_) {
        loaded_ = false;
        setNeedsLayout();
        return;
    }
    // reloadData ends in tile(), which comes back here while this flag is up. A second request
    // then takes the branch above and waits for a layout pass.
    reloadingAfterLayout_ = true;
    reloadData();
    reloadingAfterLayout_ = false;
}

// A list of many sections scrolled step by step would otherwise visit every section on every step. Stacked
// sections are ordered by their tops and their bottoms alike, so the run of them that can meet the shown
// area is found by halving, as the rows of a section are; each part of them is still tested against it.
std::pair<int, int> TableView::sectionsThatMayShow(const Rect& shown) const {
    const int count = numberOfSections();
    if (!sectionsStacked_) {
        return {0, count};
    }
    // For four sections 100 high and a shown area from 150 to 250, the first section ends above it
    // and the fourth starts at 300, below it, giving the range {1, 3}. A section that just touches
    // an edge stays in the range.
    const auto endsAboveShown = [&shown](const Section& section) {
        return section.footerY + section.footerHeight < shown.minY();
    };
    const auto startsBelowShown = [](double bottom, const Section& section) { return bottom < section.headerY; };
    const auto first = static_cast<int>(std::partition_point(sections_.begin(), sections_.end(), endsAboveShown) -
                                        sections_.begin());
    const auto end = static_cast<int>(
        std::upper_bound(sections_.begin(), sections_.end(), shown.maxY(), startsBelowShown) - sections_.begin());
    return {first, std::max(first, end)};
}

// Headers and footers that scrolled out leave the table, so a long list holds only what it shows.
void TableView::dropHeadersAndFootersOutside(const Rect& shown) {
    const auto dropOutside = [&shown](std::map<int, std::shared_ptr<View>>& views, auto placeOf) {
        // The two maps differ in where their views lie, so the position is passed in as placeOf. A
        // view is detached before its entry goes, because the table would otherwise go on showing
        // it.
        std::erase_if(views, [&](const auto& entry) {
            if (placeOf(entry.first).intersects(shown)) {
                return false;
            }
            entry.second->removeFromSuperview();
            return true;
        });
    };
    dropOutside(headers_, [this](int section) { return rectForHeader(section); });
    dropOutside(footers_, [this](int section) { return rectForFooter(section); });
}

// A long list scrolled step by step would otherwise ask every row on every step; stacked rows are ordered by
// both their tops and their bottoms, so the run that can meet the shown area is found by halving. The run is
// generous at its edges: each row in it is still tested against the shown area.
std::pair<int, int> TableView::Section::rowsThatMayShow(const Rect& shown) const {
    const int count = static_cast<int>(rowY.size());
    if (!rowsStacked) {
        return {0, count};
    }
    // Each top is read with its own row's height: the element's place in `rowY` is its row.
    const auto endsAboveShown = [&](const double& top) {
        return top + rowHeight[static_cast<std::size_t>(&top - rowY.data())] < shown.minY();
    };
    const auto first =
        static_cast<int>(std::partition_point(rowY.begin(), rowY.end(), endsAboveShown) - rowY.begin());
    const auto end =
        static_cast<int>(std::upper_bound(rowY.begin(), rowY.end(), shown.maxY()) - rowY.begin());
    return {first, std::max(first, end)};
}

Rect TableView::rectForRow(const IndexPath& indexPath) const {
    // A row outside the table gives an empty rectangle instead of reading past the stored
    // positions. The result is in content coordinates, so it does not move with scrolling.
    if (indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= numberOfRows(indexPath.section)) {
        return {};
    }
    const auto& geometry = sections_[static_cast<std::size_t>(indexPath.section)];
    const auto row = static_cast<std::size_t>(indexPath.row);
    return {0, geometry.rowY[row], bounds().width(), geometry.rowHeight[row]};
}

Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    const auto& geometry = sections_[static_cast<std::size_t>(section)];
    return {0, geometry.headerY, bounds().width(), geometry.headerHeight};
}

Rect TableView::rectForFooter(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    const auto& geometry = sections_[static_cast<std::size_t>(section)];
    return {0, geometry.footerY, bounds().width(), geometry.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAt(Point point) const {
    // Tests every row in turn, so it needs no particular order of heights, though its cost grows
    // with the length of the list. A point in a header, a footer or empty space gives nothing.
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row) {
            if (rectForRow({section, row}).contains(point)) {
                return IndexPath{section, row};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) const {
    // Null for a row that is not shown, even if it exists, because cells are kept for shown rows
    // alone.
    return visibleCellAt(visible_, indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    return visibleCellsInOrder(visible_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    return visiblePathsInOrder(visible_);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    return visiblePathOf(visible_, cell);
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    const auto found = headers_.find(section);
    return found == headers_.end() ? nullptr : found->second;
}

// Selection by code: the delegate is neither asked nor told, which tapRow does around this call.
void TableView::selectRow(const IndexPath& indexPath, bool, TableViewScrollPosition position) {
    if (indexPath.row >= numberOfRows(indexPath.section)) {
        return;
    }
    if (!selectsManyRows()) {
        for (const auto& path : std::set<IndexPath>(selected_)) {
            deselectRow(path, false);
        }
    }
    // The row is remembered even when it has no cell yet; tile() marks the cell as selected when
    // the row scrolls in.
    selected_.insert(indexPath);
    if (auto cell = cellForRow(indexPath)) {
        cell->setSelected(true);
    }
    if (position != TableViewScrollPosition::None) {
        scrollToRow(indexPath, position, false);
    }
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto cell = cellForRow(indexPath)) {
        cell->setSelected(false, animated);
    }
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) {
        return std::nullopt;
    }
    // The set is ordered by path, so with several rows selected this is the first in that order,
    // not the latest chosen.
    return *selected_.begin();
}

void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    const Rect row = rectForRow(indexPath);
    // Covers a row that does not exist, which has an empty rectangle.
    if (row.isEmpty()) {
        return;
    }
    const double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.minY();
            break;
        case TableViewScrollPosition::Middle:
            // A row at 440 with a height of 44 has its middle at 462; in a table 400 high the
            // offset becomes 262.
            y = row.midY() - height / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - height;
            break;
        case TableViewScrollPosition::None:
            // None asks for no particular place, so the scroll view's own rule for making a
            // rectangle visible applies.
            scrollRectToVisible(row, animated);
            return;
    }
    // Clamped because a row near either end of the list cannot reach the wanted place.
    setContentOffset(clamped({contentOffset().x, y}), animated);
}

// Plays a person's tap: true when the row took it, false when selection is off, the row does not
// exist or the delegate refuses the highlight.
bool TableView::tapRow(const IndexPath& indexPath) {
    if (!allowsSelection_ || indexPath.row >= numberOfRows(indexPath.section) || indexPath.row < 0) {
        return false;
    }
    // The delegate's answers may release the table, and the code below still uses its members.
    const auto keepAlive = selfAs(this);
    hideRowActions();
    const auto listener = tableDelegate();
    if (listener && !listener->shouldHighlightRow(*this, indexPath)) {
        return false;
    }
    // Where many rows may be selected, a tap on a selected row takes it out again and ends there.
    if (selectsManyRows() && selected_.count(indexPath) != 0) {
        deselectRow(indexPath, false);
        if (listener) {
            listener->didDeselectRow(*this, indexPath);
        }
        return true;
    }
    if (!selectsManyRows()) {
        // Done here and not left to selectRow, which would clear the other rows without telling
        // the delegate. The tapped row is passed over, so tapping a selected row reports a new
        // selection but no deselection.
        for (const auto& path : std::set<IndexPath>(selected_)) {
            if (path != indexPath) {
                deselectRow(path, false);
                if (listener) {
                    listener->didDeselectRow(*this, path);
                }
            }
        }
    }
    selectRow(indexPath, false, TableViewScrollPosition::None);
    if (listener) {
        listener->didSelectRow(*this, indexPath);
    }
    return true;
}

// The source maps the title and its place in the index to a section, and the table jumps to that
// section's header without animation. An unknown title, no answer or a section outside the table
// gives false and leaves the offset alone.
bool TableView::tapSectionIndexTitle(const std::string& title) {
    const auto source = dataSource();
    const auto found = std::find(indexTitles_.begin(), indexTitles_.end(), title);
    if (!source || found == indexTitles_.end()) {
        return false;
    }
    const auto keepAlive = selfAs(this);
    const auto section =
        source->sectionForSectionIndexTitle(*this, title, static_cast<int>(found - indexTitles_.begin()));
    if (!section || *section < 0 || *section >= numberOfSections()) {
        return false;
    }
    // Clamped so that a section near the end does not scroll the table past its content.
    setContentOffset(clamped({contentOffset().x, rectForHeader(*section).minY()}), false);
    return true;
}

}  // namespace ui
