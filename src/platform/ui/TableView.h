#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewProtocols.h"

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// Rows in sections, asked of a data source. Only rows inside the visible bounds have cells, and only
// sections whose header or footer lies inside them have those views: a header that scrolls out is dropped
// and asked for again when it comes back, as on the phone. Cells that
// scroll out or are replaced by a reload go to a pool per reuse identifier and come back from
// dequeueReusableCell as they were left, the cell pooled last first. A pool keeps no more cells than the table
// has ever shown at once, which is all a data source that dequeues can use: one that makes a new cell for
// every row would otherwise leave every cell it ever made there.
class TableView : public ScrollView {
  public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // A table has one delegate, as on the phone: it hears the scroll events and answers the table's
    // questions. This hides the scroll view's setter, so a table cannot be given a delegate that hears only
    // its scrolling while its rows keep their default heights.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    void setTableDelegate(std::weak_ptr<TableViewDelegate> delegate) { setDelegate(std::move(delegate)); }
    // The delegate as a table delegate; null when there is none or it answers no table questions.
    std::shared_ptr<TableViewDelegate> tableDelegate() const;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    // The hairline between the rows of a section, drawn over the bottom of the upper row: by default a
    // single light grey line indented 15 points from the left, as on the phone.
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color) { separatorColor_ = color; }
    // Only the left and right insets count.
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset) { separatorInset_ = inset; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    // While editing, taps add rows to the selection and take them out of it, as with multiple selection.
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool allows) { allowsMultipleSelectionDuringEditing_ = allows; }
    bool isEditing() const { return editing_; }
    // Entering or leaving editing drops the selection, as on the phone.
    void setEditing(bool editing, bool animated = false);

    // Cell classes made on demand by dequeueReusableCell(identifier, indexPath).
    void registerCell(const std::string& identifier, CellFactory factory);
    // A pooled cell with this identifier (prepared for reuse), else null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // A pooled cell, or a new one from the registered factory.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                       const IndexPath& indexPath);

    void reloadData();
    void reloadRows(const std::vector<IndexPath>& rows);
    void reloadSections(const std::set<int>& sections);
    // Row animations are not played: inserting or deleting rows reloads the table at once.
    void insertRows(const std::vector<IndexPath>&) { reloadData(); }
    void deleteRows(const std::vector<IndexPath>&) { reloadData(); }
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    std::vector<std::string> sectionIndexTitles() const { return indexTitles_; }
    // The section index down the right edge, over the rows and still while they scroll: its titles one under
    // the other, centred in the part of the table in view, in bold 11 of `sectionIndexColor` (the phone's
    // blue by default) on `sectionIndexBackgroundColor` (clear by default). Titles that do not fit in the
    // height are left out from the end.
    static constexpr double kSectionIndexWidth = 15;
    const Color& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(const Color& color) { sectionIndexColor_ = color; }
    const Color& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(const Color& color) { sectionIndexBackgroundColor_ = color; }
    // Where the title at `index` of the section index is drawn, in the table's coordinates; nothing when it
    // is not drawn.
    std::optional<Rect> rectForSectionIndexTitle(std::size_t index) const;

    Rect rectForRow(const IndexPath& indexPath) const;
    Rect rectForHeader(int section) const;
    Rect rectForFooter(int section) const;
    std::optional<IndexPath> indexPathForRowAt(Point point) const;
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::shared_ptr<View> headerViewForSection(int section) const;

    void selectRow(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // A person tapping a row: selection and the delegate's report, as on the phone.
    bool tapRow(const IndexPath& indexPath);
    // A person tapping a title of the section index at the right edge: the data source names the section,
    // whose top is scrolled to the top of the table. False when the index has no such title or the answer
    // is no section of the table.
    bool tapSectionIndexTitle(const std::string& title);
    // A person swiping a row left: the titles of the buttons it reveals (none when it cannot be edited). The
    // buttons show at the row's right edge, over its content, as on the phone, until one is pressed, a row is
    // tapped, or the table scrolls or reloads; a finger taps them as any button.
    std::vector<std::string> swipeRow(const IndexPath& indexPath);
    // Presses a button of the row (revealed or not): a custom action's handler, or the data source's delete.
    // The buttons shown go first.
    bool pressRowAction(const IndexPath& indexPath, const std::string& title);
    // The row whose buttons show, if any.
    std::optional<IndexPath> rowShowingActions() const;
    // The buttons a row reveals are at least this wide, and their title this far from their sides.
    static constexpr double kRowActionMinimumWidth = 74;
    static constexpr double kRowActionTitlePadding = 15;

    // How many cells each identifier has waiting in the pool.
    std::size_t pooledCellCount(const std::string& identifier) const;

    void layoutSubviews() override;
    void drawAboveSubviews(Canvas& canvas) const override;

  protected:
    void contentOffsetDidChange() override;

  private:
    struct Section {
        double headerY = 0, headerHeight = 0;
        double footerY = 0, footerHeight = 0;
        std::vector<double> rowY;
        std::vector<double> rowHeight;
        bool rowsStacked = true;  // no row is taller than nothing, so rows lie one under the other

        // The rows that may meet `shown`; all of them unless the rows are stacked.
        std::pair<int, int> rowsThatMayShow(const Rect& shown) const;
    };

    void computeGeometry();
    // The sections that may meet `shown`; all of them unless every section's rows are stacked.
    std::pair<int, int> sectionsThatMayShow(const Rect& shown) const;
    void dropHeadersAndFootersOutside(const Rect& shown);
    void tile();
    void reloadIfWanted();
    void recycle(const IndexPath& indexPath);
    std::vector<TableViewRowAction> actionsFor(const IndexPath& indexPath);
    void revealRowActions(const IndexPath& indexPath, const std::vector<TableViewRowAction>& actions);
    void hideRowActions();
    double defaultHeaderHeight(int section, bool hasContent) const;
    double defaultFooterHeight(bool hasContent) const;
    bool selectsManyRows() const;
    void drawSeparators(Canvas& canvas) const;
    void drawSectionIndex(Canvas& canvas) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    Color sectionIndexColor_ = Color::rgb(0, 122, 255);
    Color sectionIndexBackgroundColor_ = Color::clear();
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = -1;
    double sectionFooterHeight_ = -1;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    bool editing_ = false;
    bool loaded_ = false;
    bool tiling_ = false;
    bool reloadWanted_ = false;  // asked for during a layout, done when it ends
    bool reloadingAfterLayout_ = false;

    std::vector<Section> sections_;
    bool sectionsStacked_ = true;  // every section's rows are stacked, so sections lie one under the other
    std::vector<std::string> indexTitles_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::size_t mostCellsShown_ = 0;
    std::map<std::string, CellFactory> factories_;
    std::set<IndexPath> selected_;
    // The row whose buttons a swipe revealed, and the bar that holds them in its cell.
    struct RevealedRowActions {
        IndexPath row;
        std::shared_ptr<View> bar;
    };
    std::optional<RevealedRowActions> revealed_;
};

}  // namespace ui
