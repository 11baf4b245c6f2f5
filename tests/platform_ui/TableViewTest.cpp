/*
 * Drives table, collection and scroll views through small data sources and delegates, and compares
 * what the views report with what those helpers recorded or with rectangles worked out by hand. A
 * view asks its helper for counts, heights and cells; the helpers count or log these calls, which
 * shows whether cells were reused and taps reported. The table fixture lays out 40 rows before a
 * test body starts, so its counters are not zero by then. A test that changes a helper's data
 * reloads the table before looking at it again. Where heights are uneven, negative or zero, the
 * expected rows come from the table's own rectangles instead of fixed numbers.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "platform/img/Bitmap.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/UiFixture.h"

namespace {

// Rows of text; odd rows get a red badge view added to the cell, even rows do not remove it: the mistake
// a screen makes when it forgets a reused cell keeps what it had.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    int numberOfSections(ui::TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRows(ui::TableView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override {
        // Counts calls, not cells: together with made it tells a row filled from the pool from one
        // that needed a new cell.
        ++asked;
        // The pool is keyed by identifier, so the same "ROW" must be given here and to the new
        // cell below, or nothing would ever be reused.
        auto cell = table.dequeueReusableCell("ROW");
        if (!cell) {
            cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
            ++made;
        }
        // Set on every call, since a cell from the pool still carries the text of the row it last
        // showed.
        cell->textLabel()->setText(
            sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)]);
        if (path.row % 2 == 1) {
            auto badge = ui::make<ui::View>(ui::Rect{0, 0, 8, 8});
            // The tag is how AReusedCellKeepsTheSubviewsItsLastRowLeft finds the badge again
            // through viewWithTag.
            badge->setTag(99);
            cell->contentView()->addSubview(badge);
        }
        return cell;
    }
    // Only section 0 is titled; it gets a 22-point header and, in the plain tables used here,
    // later sections get none. The tests' row positions count on this.
    std::optional<std::string> titleForHeader(ui::TableView&, int section) override {
        return section == 0 ? std::optional<std::string>("A") : std::nullopt;
    }
    // Row 0 of every section is 60 high. An empty answer leaves the row to the table's own height,
    // 44, so row n of section 0 starts at 22 + 60 + (n - 1) * 44 for n of 1 or more.
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        return path.row == 0 ? std::optional<double>(60) : std::nullopt;
    }
    void didSelectRow(ui::TableView&, const ui::IndexPath& path) override { selections.push_back(path); }
    void didDeselectRow(ui::TableView&, const ui::IndexPath& path) override { deselections.push_back(path); }
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override { return index; }
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                   int position) override {
        // Two kinds of "no answer" are kept apart: a title missing from the map falls through to
        // the base class, while a title mapped to nullopt is an answer that says no section
        // belongs to it.
        if (const auto answer = indexAnswers.find(title); answer != indexAnswers.end()) {
            return answer->second;
        }
        // The qualified call runs the base class's default, which the index test expects to take
        // the title's position as the section.
        return ui::TableViewDataSource::sectionForSectionIndexTitle(table, title, position);
    }
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                            const ui::IndexPath& path) override {
        // The row leaves the data before the reload, so the counts the table asks for next already
        // lack it: 40 rows become 39, and what was row 4 answers as row 3.
        auto& rows = sections[static_cast<std::size_t>(path.section)];
        rows.erase(rows.begin() + path.row);
        table.reloadData();
    }
    std::optional<std::string> titleForDeleteConfirmationButton(ui::TableView&,
                                                                const ui::IndexPath&) override {
        return "删除";
    }

    std::vector<std::vector<std::string>> sections;
    std::vector<ui::IndexPath> selections;
    std::vector<ui::IndexPath> deselections;
    std::vector<std::string> index;
    // A key without an entry and an entry holding nullopt mean different things; see
    // sectionForSectionIndexTitle.
    std::map<std::string, std::optional<int>> indexAnswers;
    // Both counters run on from the fixture's first layout. Tests either compare with a value read
    // beforehand or include those first cells in the number they expect.
    int asked = 0;
    int made = 0;
};

// Gives each test its own table with one section of 40 rows, "row 0" to "row 39", already laid
// out. The same object is data source and delegate, and the fixture shares ownership of it, so a
// test can change its data and read its records at any time.
class TableViewTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (int i = 0; i < 40; ++i) {
            // Creates the single section on the first pass and changes nothing on later ones.
            rows->sections.resize(1);
            rows->sections[0].push_back("row " + std::to_string(i));
        }
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        // Brings in the first cells now: four cells are made and asked for before the test body
        // runs.
        table->layoutIfNeeded();
    }
    // Declared before the table, so it is destroyed after it.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 200});
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndHeightsComeFromTheDelegate) {
    // Header 22, row 0 is 60 high, the rest 44: rows 0..3 reach into the first 200 points.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 4u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments, because the preprocessor groups by parentheses and not by braces. The same holds
    // for the bracketed vectors and paths further down.
    EXPECT_EQ(table->rectForRow({0, 0}), (ui::Rect{0, 22, 320, 60}));
    EXPECT_EQ(table->rectForRow({0, 1}), (ui::Rect{0, 82, 320, 44}));
    EXPECT_DOUBLE_EQ(table->contentSize().height, 22 + 60 + 39 * 44);
    EXPECT_EQ(table->headerViewForSection(0)->displayedText(), "A");
    // One cell for each shown row and none for the 36 below.
    EXPECT_EQ(rows->made, 4);
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftTheScreen) {
    // Shows points 440 to 640. Row 9 spans 434 to 478 and row 13 spans 610 to 654, so five rows, 9
    // to 13, meet the area, one more than at the start.
    table->setContentOffset({0, 44 * 10});
    EXPECT_EQ(rows->made, 5);  // one more than fits, the rest came from the pool
    // Four requests at the start and at least five after the scroll, against five cells made.
    EXPECT_GT(rows->asked, rows->made);
    for (const auto& cell : table->visibleCells()) {
        const auto path = table->indexPathForCell(*cell);
        ASSERT_TRUE(path.has_value());
        // Text and frame must both belong to the new row; a reused cell that kept either would
        // still show or sit where its old row was.
        EXPECT_EQ(cell->textLabel()->text(), "row " + std::to_string(path->row));
        EXPECT_EQ(cell->frame(), table->rectForRow(*path));
    }
}

// Sections of rows of given heights, each under a 10-point header and over a 6-point footer made anew when
// asked for.
class MeasuredSections : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    explicit MeasuredSections(std::vector<std::vector<double>> heights) : heights_(std::move(heights)) {}
    int numberOfSections(ui::TableView&) override { return static_cast<int>(heights_.size()); }
    int numberOfRows(ui::TableView&, int section) override {
        return static_cast<int>(heights_[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath&) override {
        auto cell = table.dequeueReusableCell("ROW");
        return cell ? cell : ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        // Handed over unchanged, zero and negative heights included, so the table's own adding up
        // is what gets tested.
        return heights_[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }
    // With the 6-point footer, a section takes up 16 points beside its rows, even when it has no
    // rows at all.
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int) override { return ui::make<ui::View>(); }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 6; }
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int) override { return ui::make<ui::View>(); }

  private:
    std::vector<std::vector<double>> heights_;
};

// Rows of given heights, zero and negative ones among them, in one section without a header.
class MeasuredRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    explicit MeasuredRows(std::vector<double> heights) : heights_(std::move(heights)) {}
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(heights_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath&) override {
        auto cell = table.dequeueReusableCell("ROW");
        return cell ? cell : ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        return heights_[static_cast<std::size_t>(path.row)];
    }
    // No header, so the first row starts at the very top of the content.
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 0; }

  private:
    std::vector<double> heights_;
};

// Exactly the rows that meet the shown area have cells, at every offset scrolling either way: those at its
// edges, empty rows and rows after a row of negative height included.
TEST(TableViewShownRowsTest, CellsAreExactlyTheRowsThatMeetTheShownArea) {
    // The first list has empty rows next to each other and beside tall ones. In the second, the
    // row of -20 after one of 30 puts the next row's top at 10, above the end of the first row, so
    // row tops do not simply grow with the row number.
    const std::vector<std::vector<double>> lists = {
        {30, 0, 45, 12, 0, 0, 80, 5, 200, 33, 1, 60, 0, 44, 44, 44, 90, 7},
        {30, -20, 45, 12, 80, 5, 200, 33, 60, 44},
    };
    for (const auto& heights : lists) {
        auto source = std::make_shared<MeasuredRows>(heights);
        auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 100});
        table->setDataSource(source);
        table->setTableDelegate(source);
        table->layoutIfNeeded();
        // Down and back up, so that rows come in at both edges of the shown area.
        std::vector<double> offsets;
        // The first list adds up to 695 points, so the last offset asked for, 697.5, lies past its
        // end. The fine step puts the area's edges at many places within the rows, not just at
        // their borders.
        for (double offset = 0; offset <= 700; offset += 7.5) {
            offsets.push_back(offset);
        }
        offsets.insert(offsets.end(), offsets.rbegin(), offsets.rend());
        for (const double offset : offsets) {
            table->setContentOffset({0, offset});
            std::vector<ui::IndexPath> expected;
            for (int row = 0; row < static_cast<int>(heights.size()); ++row) {
                // Compared with the bounds the table reports after the scroll, not with the offset
                // asked for, so the check holds whatever offset the table settled on. Rect's
                // intersects alone decides about empty rows and rows that just touch an edge, with
                // no special cases here.
                if (table->rectForRow({0, row}).intersects(table->bounds())) {
                    expected.push_back({0, row});
                }
            }
            auto shown = table->indexPathsForVisibleRows();
            // Only the set of rows is tested, not the order the table lists them in; expected was
            // built in ascending order.
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, expected) << "offset " << offset << ", " << heights.size() << " rows";
        }
    }
}

TEST_F(TableViewTest, AReusedCellKeepsTheSubviewsItsLastRowLeft) {
    const auto oddCell = table->cellForRow({0, 1});
    // Makes sure the badge is there to begin with, as the stale badge looked for below could
    // otherwise prove nothing.
    ASSERT_NE(oddCell->viewWithTag(99), nullptr);
    // Move everything so that the odd row's cell comes back for an even row.
    rows->sections[0].erase(rows->sections[0].begin());
    table->reloadData();
    bool staleOnEvenRow = false;
    for (const auto& cell : table->visibleCells()) {
        const auto path = table->indexPathForCell(*cell);
        // An even row never adds a badge itself, so one found here was left by an odd row that
        // used the cell before.
        if (path->row % 2 == 0 && cell->viewWithTag(99) != nullptr) {
            staleOnEvenRow = true;
        }
    }
    EXPECT_TRUE(staleOnEvenRow);
    // The reload was served from the four cells made by the fixture, so what is seen above comes
    // from reuse and not from new cells.
    EXPECT_EQ(rows->made, 4);
}

// A data source that makes a new cell for every row and never dequeues, as some screens do.
class FreshCellRows : public ui::TableViewDataSource {
  public:
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
        // Kept as a weak pointer, so this list can count the cells without keeping them alive; a
        // strong one would make the count of living cells meaningless.
        made.push_back(cell);
        return cell;
    }
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
};

TEST_F(TableViewTest, CellsNobodyDequeuesDoNotPileUpInThePoolAcrossReloads) {
    // Replaces only the data source; the fixture's rows object remains the delegate and still
    // gives row 0 its 60 points.
    auto fresh = std::make_shared<FreshCellRows>();
    table->setDataSource(fresh);
    for (int reload = 0; reload < 30; ++reload) {
        table->reloadData();
    }
    const std::size_t shown = table->visibleCells().size();
    // The pool may keep no more cells than are on screen, even though nothing takes any out again
    // through 30 reloads.
    EXPECT_LE(table->pooledCellCount("ROW"), shown);
    // Counts across all reloads: a cell dropped by both the table and the pool has expired. With 5
    // shown cells, for example, at most 10 of all those made may still be alive.
    const auto alive = std::ranges::count_if(fresh->made, [](const auto& cell) { return !cell.expired(); });
    EXPECT_LE(static_cast<std::size_t>(alive), 2 * shown) << "the shown cells and at most as many pooled";
}

// Rows whose delegate reloads the table from its own calls while the table lays them out: a footer set
// when a chosen row is about to show, or a reload asked for from every row.
class ReloadingRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    enum class Reload { FooterOnce, EveryRow };
    ReloadingRows(int rowCount, Reload reload) : rowCount_(rowCount), reload_(reload) {}
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return rowCount_; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("ROW");
        // Takes a pooled cell when there is one and makes one otherwise; the text below is set
        // either way.
        cell = cell ? cell : ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell&, const ui::IndexPath& path) override {
        // Counted before any reload is asked for, so a table that kept laying out because of these
        // reloads would show up as a large number here.
        ++displayed;
        if (reload_ == Reload::EveryRow) {
            // Asks for a reload from within the layout that is about to show this very cell, the
            // case in which cells still being placed could be lost or placed twice.
            table.reloadData();
        } else if (path.row == rowCount_ - 2 && !table.tableFooterView()) {
            // With four rows this happens at row 2, while row 3 is still to come. The test for an
            // existing footer in the condition makes it happen once; without it, showing the row
            // again would set yet another footer.
            table.setTableFooterView(ui::make<ui::View>(ui::Rect{0, 0, 320, 30}));
        }
    }
    int displayed = 0;

  private:
    int rowCount_;
    Reload reload_;
};

TEST(TableViewReloadTest, ADelegateThatReloadsTheTableWhileItLaysOutLeavesEveryShownRowInPlace) {
    for (const auto reload : {ReloadingRows::Reload::FooterOnce, ReloadingRows::Reload::EveryRow}) {
        // Four rows of 44 and a footer of 30 make 206 points, well inside the 400-point table, so
        // every row has to be shown at the end.
        auto rows = std::make_shared<ReloadingRows>(4, reload);
        auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 400});
        table->setDataSource(rows);
        table->setTableDelegate(rows);
        table->layoutIfNeeded();
        // A second pass, so that a reload asked for during the first one has been dealt with
        // before anything is checked.
        table->layoutIfNeeded();
        auto shown = table->indexPathsForVisibleRows();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<ui::IndexPath>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
        for (const auto& path : shown) {
            const auto cell = table->cellForRow(path);
            // A cell the table knows of but no longer holds as a subview would pass the text check
            // and yet be invisible.
            EXPECT_EQ(cell->superview().get(), table.get()) << path.row;
            EXPECT_EQ(cell->frame(), table->rectForRow(path)) << path.row;
            EXPECT_EQ(cell->textLabel()->text(), "row " + std::to_string(path.row));
        }
        // Several passes over the four rows are allowed, up to 19 calls in all; the point is that
        // the number is bounded.
        EXPECT_LT(rows->displayed, 20) << "a delegate reloading from every row does not reload without end";
        if (reload == ReloadingRows::Reload::FooterOnce) {
            ASSERT_TRUE(table->tableFooterView());
            // The footer starts at 176, right below the fourth row, and adds its 30 points to the
            // content height.
            EXPECT_EQ(table->tableFooterView()->frame(), (ui::Rect{0, 4 * 44, 320, 30}));
            EXPECT_DOUBLE_EQ(table->contentSize().height, 4 * 44 + 30);
        }
    }
}

TEST_F(TableViewTest, ReloadingOneRowAsksOnlyForThatRow) {
    const int before = rows->asked;
    // Holds the very cell of row 2, so the comparison at the end is by identity: an equal cell
    // made anew would fail it.
    const auto untouched = table->cellForRow({0, 2});
    rows->sections[0][1] = "changed";
    table->reloadRows({{0, 1}});
    // The rows not named keep their cells without the data source being asked again.
    EXPECT_EQ(rows->asked, before + 1);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), "changed");
    EXPECT_EQ(table->cellForRow({0, 2}), untouched);
}

TEST_F(TableViewTest, TappingSelectsOneRowAndReportsIt) {
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_TRUE(table->tapRow({0, 2}));
    // The second tap replaces the first, though the delegate has heard of both.
    EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<ui::IndexPath>{(ui::IndexPath{0, 2})});
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());
    EXPECT_EQ(rows->selections.size(), 2u);
    table->deselectRow({0, 2}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    // There are only 40 rows, so a tap beyond them is refused and returns false; the tap after it
    // is refused because selection is switched off.
    EXPECT_FALSE(table->tapRow({0, 400}));
    table->setAllowsSelection(false);
    EXPECT_FALSE(table->tapRow({0, 1}));
}

TEST_F(TableViewTest, WhileEditingTapsGatherRowsAndLeavingEditingDropsThem) {
    // Switched on before editing starts, to show that it changes nothing until then.
    table->setAllowsMultipleSelectionDuringEditing(true);
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_TRUE(table->tapRow({0, 2}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<ui::IndexPath>{(ui::IndexPath{0, 2})})
        << "outside editing a tap still selects one row";

    table->setEditing(true, true);
    // Entering editing drops row 2, which the earlier tap had selected, so gathering starts from
    // nothing.
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_TRUE(table->tapRow({0, 3}));
    table->selectRow({0, 0}, false, ui::TableViewScrollPosition::None);
    // Selected in the order 1, 3, 0 but listed in row order.
    EXPECT_EQ(table->indexPathsForSelectedRows(),
              (std::vector<ui::IndexPath>{{0, 0}, {0, 1}, {0, 3}}));
    // Clears what earlier steps may have reported, so that the next check sees just the one tap.
    rows->deselections.clear();
    // Tapping a gathered row again takes it out and reports it as deselected, leaving the others
    // alone.
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_EQ(rows->deselections, std::vector<ui::IndexPath>{(ui::IndexPath{0, 1})});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<ui::IndexPath>{{0, 0}, {0, 3}}));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());

    table->setEditing(false, true);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_FALSE(table->cellForRow({0, 3})->isSelected());
}

TEST_F(TableViewTest, TappingAnIndexTitleScrollsItsSectionToTheTop) {
    // With the header of 22, one row of 60 and nine of 44, section 1 starts at 478, low enough in
    // the content for it to be scrolled fully to the top.
    rows->sections = {std::vector<std::string>(10, "a"), std::vector<std::string>(10, "b"),
                      std::vector<std::string>(10, "c")};
    // Five titles for three sections, so that "D" and "E" stand at positions no section has.
    rows->index = {"A", "B", "C", "D", "E"};
    rows->indexAnswers = {{"C", std::nullopt}, {"E", 1}};
    table->reloadData();
    ASSERT_EQ(table->sectionIndexTitles(), rows->index);

    // The order matters, as each tap starts where the last one left the table. "B" moves it to
    // section 1, the next three must leave it there, "A" brings it back to the top, and "E" then
    // has somewhere to move from.
    const struct {
        const char* title;
        bool moves;
        int section;  // where the table's top lands when it moves
    } taps[] = {
        {"B", true, 1},   // unanswered: the title's position is the section
        {"C", false, 0},  // answered with no section
        {"D", false, 0},  // a position past the last section
        {"Z", false, 0},  // not in the index
        {"A", true, 0},
        {"E", true, 1},   // the data source's answer
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.title);
        // Read before the tap, since a refused title must leave the offset exactly as it was.
        const double before = table->contentOffset().y;
        EXPECT_EQ(table->tapSectionIndexTitle(tap.title), tap.moves);
        EXPECT_DOUBLE_EQ(table->contentOffset().y,
                         tap.moves ? table->rectForHeader(tap.section).y() : before);
        if (tap.moves) {
            EXPECT_TRUE(table->cellForRow({tap.section, 0})) << "the section's first row is on screen";
        }
    }
}

// Pixels of `ink` inside `area` (table points, relative to what is in view) of a picture drawn at `scale`.
int inkInside(const img::Bitmap& drawn, double scale, const ui::Rect& area, const ui::Color& ink) {
    int count = 0;
    // The end is left out, so two areas that share an edge do not count the same pixels twice. The
    // whole area must lie inside the picture.
    for (int y = static_cast<int>(area.minY() * scale); y < static_cast<int>(area.maxY() * scale); ++y) {
        for (int x = static_cast<int>(area.minX() * scale); x < static_cast<int>(area.maxX() * scale); ++x) {
            const img::Pixel pixel = drawn.at(x, y);
            // Each channel may differ by up to 29, which takes in slightly blended pixels at a
            // letter's edge: for the grey 134 used below, values from 105 to 163 count, while the
            // white background at 255 does not.
            count += std::abs(pixel.r - ink.red8()) < 30 && std::abs(pixel.g - ink.green8()) < 30 &&
                             std::abs(pixel.b - ink.blue8()) < 30
                         ? 1
                         : 0;
        }
    }
    return count;
}

// The member picker's letters: drawn down the right edge in the index colour, where a tap finds them, and
// still there when the rows scroll under them.
TEST_F(TableViewTest, TheSectionIndexTitlesAreDrawnDownTheRightEdgeOverTheRows) {
    constexpr double scale = 2;
    const ui::Color grey = ui::Color::rgb(134, 134, 134);
    rows->sections = {std::vector<std::string>(10, "a"), std::vector<std::string>(10, "b")};
    rows->index = {"L", "Z"};
    table->setBackgroundColor(ui::Color::white());
    table->setSectionIndexColor(grey);
    table->reloadData();
    table->layoutIfNeeded();
    for (const double offset : {0.0, 44.0 * 5}) {
        SCOPED_TRACE(testing::Message() << "scrolled " << offset);
        table->setContentOffset({0, offset});
        const img::Bitmap drawn = ui::render(*table, scale);
        // The titles' places come in the table's scrolled coordinates, while the picture starts at
        // the top of what is in view, so the scrolled origin has to be taken off. At offset 220 a
        // title in view at 80 is reported at 300.
        const ui::Point origin = table->bounds().origin;
        std::optional<ui::Rect> previous;
        for (std::size_t title = 0; title < rows->index.size(); ++title) {
            const auto place = table->rectForSectionIndexTitle(title);
            ASSERT_TRUE(place) << rows->index[title];
            const ui::Rect inView = place->offsetBy(-origin.x, -origin.y);
            EXPECT_GE(inView.minX(), 320 - ui::TableView::kSectionIndexWidth) << "at the right edge";
            EXPECT_GT(inView.minY(), 50) << "centred down the table";
            EXPECT_LT(inView.maxY(), 150) << "centred down the table";
            // The first title has nothing above it to compare with; each later one must start
            // exactly where the one before ended.
            if (previous) {
                EXPECT_DOUBLE_EQ(inView.minY(), previous->maxY()) << "one under the other";
            }
            previous = inView;
            EXPECT_GT(inkInside(drawn, scale, inView, grey), 4) << rows->index[title] << " is drawn";
        }
        // Shows that the grey found above comes from the titles and not from something drawn all
        // the way down the edge.
        EXPECT_EQ(inkInside(drawn, scale, {320 - ui::TableView::kSectionIndexWidth, 0, 15, 50}, grey), 0)
            << "nothing above the titles";
    }
    rows->index.clear();
    table->reloadData();
    EXPECT_FALSE(table->rectForSectionIndexTitle(0)) << "no index, nothing drawn";
}

TEST_F(TableViewTest, SwipingOffersTheDeleteButtonThatCommitsTheEdit) {
    // The offered title is the one titleForDeleteConfirmationButton gives, and pressing it by that
    // same text is what runs commitEditingStyle.
    EXPECT_EQ(table->swipeRow({0, 3}), std::vector<std::string>{"删除"});
    EXPECT_TRUE(table->pressRowAction({0, 3}, "删除"));
    EXPECT_EQ(table->numberOfRows(0), 39);
    // Row 3 is gone and the rows after it have moved up by one.
    EXPECT_EQ(table->cellForRow({0, 3})->textLabel()->text(), "row 4");
    EXPECT_FALSE(table->pressRowAction({0, 3}, "nothing"));
}

TEST_F(TableViewTest, ScrollingToARowBringsItsCellIn) {
    table->scrollToRow({0, 30}, ui::TableViewScrollPosition::Top, false);
    ASSERT_NE(table->cellForRow({0, 30}), nullptr);
    // Row 30 starts at 22 + 60 + 29 * 44 = 1358, below the largest offset of 1598, so it can
    // really reach the top.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForRow({0, 30}).y());
    table->scrollToRow({0, 39}, ui::TableViewScrollPosition::Top, false);
    // Row 39 starts at 1754, but the 1798 points of content less the 200 shown allow no more than
    // 1598, so the table stops at its end.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST(CollectionViewFlowLayoutTest, FillsLinesThenWrapsWithTheMinimumSpacing) {
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {70, 70};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = {10, 10, 10, 10};
    const auto result = layout.layout({5, 1}, {330, 480});
    // 10 + 4 x 70 + 3 x 10 + 10 = 330: four fit exactly, the fifth wraps.
    const auto& first = result.items[0];
    EXPECT_EQ(first[3], (ui::Rect{250, 10, 70, 70}));
    // The second line starts at 10 + 70 + 5 = 85.
    EXPECT_EQ(first[4], (ui::Rect{10, 85, 70, 70}));
    // Section 0 ends at 85 + 70 + 10 = 165, and the second section's own top inset puts its item
    // at 175.
    EXPECT_EQ(result.items[1][0], (ui::Rect{10, 175, 70, 70}));
    // The last item ends at 245 and the bottom inset of 10 closes the content.
    EXPECT_DOUBLE_EQ(result.contentSize.height, 255);
}

// Thirty items whose cells carry their item number as the tag, so a test can tell which item a
// reused cell now stands for. Picks are logged in the order they are reported.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
  public:
    int numberOfItems(ui::CollectionView&, int) override { return 30; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        const ui::IndexPath& path) override {
        // No check for null as in the tables' helpers: the collection makes the cell itself
        // through the function registered for "ITEM" when it has none to reuse.
        auto cell = view.dequeueReusableCell("ITEM", path);
        cell->setTag(path.item());
        return cell;
    }
    void didSelectItem(ui::CollectionView&, const ui::IndexPath& path) override {
        picked.push_back(path.item());
    }
    std::vector<int> picked;
};

TEST_F(TableViewTest, CollectionsMakeCellsForVisibleItemsAndReuseThem) {
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {100, 100};
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    auto grid = std::make_shared<Grid>();
    auto collection = ui::make<ui::CollectionView>(ui::Rect{0, 0, 300, 200}, layout);
    int made = 0;
    // Counts the cells really made, which the data source cannot see, as it only ever asks for
    // one.
    collection->registerCell("ITEM", [&](const std::string& id) {
        ++made;
        return ui::make<ui::CollectionViewCell>(id);
    });
    collection->setDataSource(grid);
    collection->setCollectionDelegate(grid);
    collection->layoutIfNeeded();
    // Three items of 100 fill the width of 300, and two lines fill the height of 200.
    EXPECT_EQ(collection->visibleCells().size(), 6u);
    collection->setContentOffset({0, 500});
    EXPECT_EQ(made, 6);
    EXPECT_EQ(collection->cellForItem({0, 15})->tag(), 15);
    EXPECT_TRUE(collection->tapItem({0, 16}));
    EXPECT_EQ(grid->picked, std::vector<int>{16});
    EXPECT_EQ(collection->indexPathsForSelectedItems().size(), 1u);
}

// A table or collection has one delegate, as on the phone: whatever setter gives it, the object answers the
// questions of the rows and items and hears the scrolling; a delegate that could only hear the scrolling is
// not accepted at all.
template <class ListView, class Delegate>
concept TableViewTestTakesDelegate = requires(ListView& view, std::shared_ptr<Delegate> delegate) {
    view.setDelegate(delegate);
};
// Settled at compile time: should a setter start to accept a plain scroll delegate, or stop
// accepting its own kind, the build stops here before any test runs.
static_assert(TableViewTestTakesDelegate<ui::TableView, ui::TableViewDelegate>);
static_assert(!TableViewTestTakesDelegate<ui::TableView, ui::ScrollViewDelegate>);
static_assert(TableViewTestTakesDelegate<ui::CollectionView, ui::CollectionViewDelegate>);
static_assert(!TableViewTestTakesDelegate<ui::CollectionView, ui::ScrollViewDelegate>);

TEST_F(TableViewTest, TheOneDelegateAnswersTheRowsAndHearsTheScrollingWhicheverSetterGaveIt) {
    class ScrollHearingRows : public Rows {
      public:
        void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
        int scrolls = 0;
    };
    using Setter = std::function<void(ui::TableView&, std::shared_ptr<Rows>)>;
    const std::vector<std::pair<const char*, Setter>> setters = {
        {"table setter", [](ui::TableView& view, std::shared_ptr<Rows> given) { view.setDelegate(given); }},
        {"as a scroll view",
         [](ui::TableView& view, std::shared_ptr<Rows> given) {
             // The cast picks the base class's setter, as code that knows the table only as a
             // scroll view would. It takes a weak pointer to the scroll delegate type, so the
             // table has to find the row answers in the object behind it.
             static_cast<ui::ScrollView&>(view).setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(given));
         }},
    };
    for (const auto& [name, setDelegate] : setters) {
        SCOPED_TRACE(name);
        auto listener = std::make_shared<ScrollHearingRows>();
        listener->sections = {{"a", "b", "c", "d", "e", "f", "g"}};
        auto list = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 200});
        list->setDataSource(listener);
        setDelegate(*list, listener);
        list->layoutIfNeeded();
        // The 60 points come from the delegate's heightForRow; with a delegate that was only heard
        // for scrolling, the row would have the default 44.
        EXPECT_EQ(list->rectForRow({0, 0}), (ui::Rect{0, 22, 320, 60}));
        EXPECT_TRUE(list->tapRow({0, 2}));
        EXPECT_EQ(listener->selections, (std::vector<ui::IndexPath>{{0, 2}}));
        list->setContentOffset({0, 40});
        // Exactly one: an object registered twice, once as row delegate and once as scroll
        // delegate, would count two. The content is 346 high, so 40 is within reach.
        EXPECT_EQ(listener->scrolls, 1);
    }

    auto grid = std::make_shared<Grid>();
    auto collection = ui::make<ui::CollectionView>(ui::Rect{0, 0, 300, 200}, ui::CollectionViewFlowLayout{});
    collection->registerCell("ITEM", [](const std::string& id) { return ui::make<ui::CollectionViewCell>(id); });
    collection->setDataSource(grid);
    collection->setDelegate(grid);
    collection->layoutIfNeeded();
    EXPECT_TRUE(collection->tapItem({0, 3}));
    EXPECT_EQ(grid->picked, std::vector<int>{3});
}

TEST_F(TableViewTest, PagingScrollViewsSettleOnAPage) {
    class Pages : public ui::ScrollViewDelegate {
      public:
        void scrollViewDidEndDecelerating(ui::ScrollView& view) override {
            // Logs where each drag came to rest, once per drag, and not the positions on the way.
            settled.push_back(view.contentOffset().x);
        }
        std::vector<double> settled;
    };
    auto pages = std::make_shared<Pages>();
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 100});
    scroll->setContentSize({960, 100});
    scroll->setPagingEnabled(true);
    scroll->setDelegate(pages);
    // From 0 to 200, which is past the middle of the first 320-point page, so it settles on the
    // second.
    EXPECT_TRUE(scroll->drag({200, 0}));
    // From 320 the drag would reach 820, but the last of the three pages starts at 640, and it
    // settles there.
    EXPECT_TRUE(scroll->drag({500, 0}));
    EXPECT_EQ(pages->settled, (std::vector<double>{320, 640}));
    scroll->setScrollEnabled(false);
    EXPECT_FALSE(scroll->drag({-300, 0}));
}

TEST_F(TableViewTest, ObserversFollowAScrollViewBesideItsDelegateAndMaySetWhereADragSettles) {
    // Holds a strip above the content in view once a pull past 60 points ends, as refresh headers do.
    class Holder : public ui::ScrollViewDelegate {
      public:
        void scrollViewDidScroll(ui::ScrollView& view) override {
            // Stores whether the finger was still down with each offset, which tells the pull
            // itself from the settling after it.
            seen.push_back({view.contentOffset().y, view.isDragging()});
        }
        void scrollViewDidEndDragging(ui::ScrollView& view, bool) override {
            // Strictly past 60: a pull that ends at exactly -60 sets no inset. The inset has to be
            // set in this call, before the view picks its resting place, for the strip to stay in
            // view.
            if (view.contentOffset().y < -60) {
                view.setContentInset({60, 0, 0, 0});
            }
        }
        std::vector<std::pair<double, bool>> seen;
    };
    class Owner : public ui::ScrollViewDelegate {
      public:
        void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
        int scrolls = 0;
    };
    auto owner = std::make_shared<Owner>();
    auto holder = std::make_shared<Holder>();
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    scroll->setContentSize({320, 1000});
    scroll->setDelegate(owner);
    scroll->addScrollObserver(holder);

    // The pull reports -80 while dragging; at its end the holder sets a top inset of 60, which
    // makes -60 the top resting position instead of 0, and the move there is reported as no longer
    // dragging.
    EXPECT_TRUE(scroll->drag({0, -80}));
    EXPECT_EQ(scroll->contentOffset().y, -60) << "settled with the inset set at the end of the drag";
    EXPECT_EQ(holder->seen, (std::vector<std::pair<double, bool>>{{-80, true}, {-60, false}}));
    // Once for the pull and once for the settling, the same two moves the observer saw.
    EXPECT_EQ(owner->scrolls, 2) << "the delegate hears everything as before";

    // From here on only the delegate hears the scrolling: the observer's list stays at two while
    // the delegate's count goes to three.
    scroll->removeScrollObserver(holder.get());
    scroll->setContentOffset({0, 100});
    EXPECT_EQ(holder->seen.size(), 2u);
    EXPECT_EQ(owner->scrolls, 3);
}

}  // namespace

namespace {

// Many sections scrolled down and back up: at every offset the table holds the cells, headers and footers of
// exactly the parts that meet the shown area, and no more, whether the sections lie one under the other or
// a row of negative height makes one reach back over the section before.
// Two sections of two rows; a header title on the first section when asked for, no heights of its own.
class TwoPlainSections : public ui::TableViewDataSource {
  public:
    explicit TwoPlainSections(bool titled) : titled_(titled) {}
    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        // Always a new cell; the test that uses this class looks only at the heights around the
        // rows.
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
    }
    std::optional<std::string> titleForHeader(ui::TableView&, int section) override {
        return titled_ && section == 0 ? std::optional<std::string>("A") : std::nullopt;
    }

  private:
    bool titled_;
};

// The bands a table leaves around its sections when its screen gives no heights: a grouped table keeps a
// wider band above its first section than between sections, as a phone's does.
TEST(TableViewSectionBandsTest, DefaultBandsFollowTheStyleAndWhetherASectionIsTitled) {
    struct Case {
        ui::TableViewStyle style;
        bool titled;
        double firstHeader;
        double footer;
        double secondHeader;
    };
    // A title widens only the band above its own section: 35 becomes 38 in a grouped table and 0
    // becomes 22 in a plain one, while the footer and the untitled second section keep their
    // bands.
    for (const auto& c : {Case{ui::TableViewStyle::Grouped, false, 35, 18, 18},
                          Case{ui::TableViewStyle::Grouped, true, 38, 18, 18},
                          Case{ui::TableViewStyle::Plain, false, 0, 0, 0},
                          Case{ui::TableViewStyle::Plain, true, 22, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.style == ui::TableViewStyle::Grouped ? "grouped" : "plain")
                                        << (c.titled ? ", titled" : ""));
        auto source = std::make_shared<TwoPlainSections>(c.titled);
        auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 400}, c.style);
        // No delegate is set, so nobody supplies heights and the bands are the table's own.
        table->setDataSource(source);
        table->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(table->rectForHeader(0).height(), c.firstHeader);
        // The first row must start right where the band ends, so the band takes up room and is not
        // just reported.
        EXPECT_DOUBLE_EQ(table->rectForRow({0, 0}).minY(), c.firstHeader);
        EXPECT_DOUBLE_EQ(table->rectForFooter(0).height(), c.footer);
        EXPECT_DOUBLE_EQ(table->rectForHeader(1).height(), c.secondHeader);
    }
}

TEST(TableViewShownRowsTest, HeadersFootersAndCellsAreExactlyThoseThatMeetTheShownArea) {
    // The first list has sections without rows, which still show a header and a footer. In the
    // second, the row of -40 reaches back: section 1 starts at 91, its first row ends at 113, and
    // its third row then starts at 73, above the end of section 0's last row at 85.
    const std::vector<std::vector<std::vector<double>>> lists = {
        {{30, 45}, {}, {12, 0, 80}, {200}, {5, 5, 5}, {}, {}, {60, 33}, {44, 44, 44, 44}, {90}},
        {{30, 45}, {12, -40, 80}, {200}, {5, 5, 5}, {60, 33}, {44, 44, 44}},
    };
    for (const auto& heights : lists) {
        auto source = std::make_shared<MeasuredSections>(heights);
        auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 100});
        table->setDataSource(source);
        table->setTableDelegate(source);
        table->layoutIfNeeded();
        std::vector<double> offsets;
        // Runs as far as the content height, so even the last section is scrolled towards the top
        // edge.
        for (double offset = 0; offset <= table->contentSize().height; offset += 7.5) {
            offsets.push_back(offset);
        }
        offsets.insert(offsets.end(), offsets.rbegin(), offsets.rend());
        for (const double offset : offsets) {
            table->setContentOffset({0, offset});
            std::vector<ui::IndexPath> expectedRows;
            std::size_t expectedViews = 0;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                for (int row = 0; row < table->numberOfRows(section); ++row) {
                    if (table->rectForRow({section, row}).intersects(table->bounds())) {
                        expectedRows.push_back({section, row});
                    }
                }
                const bool headerShows = table->rectForHeader(section).intersects(table->bounds());
                // Tested for every section at every offset, so a header missing on screen and one
                // kept after it left are both caught.
                EXPECT_EQ(table->headerViewForSection(section) != nullptr, headerShows)
                    << "offset " << offset << ", section " << section;
                // Headers and footers are counted together, as only their number is needed for the
                // total below.
                expectedViews += (headerShows ? 1 : 0) +
                                 (table->rectForFooter(section).intersects(table->bounds()) ? 1 : 0);
            }
            auto shown = table->indexPathsForVisibleRows();
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, expectedRows) << "offset " << offset;
            // The total catches leftovers the table no longer lists: a cell or footer that
            // scrolled out but is still a subview makes this number too large.
            EXPECT_EQ(table->subviews().size(), expectedRows.size() + expectedViews)
                << "offset " << offset << ": what scrolled out has left the table";
        }
    }
}

}  // namespace
