/*
 * Declares a text list that serves its own table, and the interface through which a tap is
 * reported. The owner sets texts, row height, alignment, font and colour, and the getters return
 * what was stored. The table is null until init has run. The delegate is held weakly, so someone
 * else must keep it alive for taps to be heard.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace lumesca {

// Receives a tap with its table, position and text. The method has an empty body, so a listener
// that does not override it ignores taps.
class searchRecordViewDelegate {
  public:
    virtual ~searchRecordViewDelegate() = default;
    virtual void searchViewTableView_didSelectRowAtIndexPath_searchContent(ui::TableView& /*tableView*/,
                                                                           const ui::IndexPath& /*indexPath*/,
                                                                           const std::string& /*content*/) {}
};

// A plain list of texts that reports the tapped one.
class SearchRecordView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // Looking up a reusable cell and creating a new one must use the same identifier, or no cell
    // would be found for reuse.
    static constexpr const char* kCellIdentifier = "searchCell";

    using View::View;
    void init() override;

    // Refers to the stored list itself, whose contents setDataSource replaces; copy it to keep the
    // old texts.
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    // Shows the new texts at once.
    void setDataSource(std::vector<std::string> texts);
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    bool isLabelCenter() const { return labelCenter_; }
    void setIsLabelCenter(bool center);
    const std::optional<ui::Font>& labelFont() const { return labelFont_; }
    void setLabelFont(std::optional<ui::Font> font);
    const std::optional<ui::Color>& labelColor() const { return labelColor_; }
    void setLabelColor(std::optional<ui::Color> color);
    void setDelegate(std::weak_ptr<searchRecordViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& searchRecord() const { return searchRecord_; }

    // Does nothing.
    void initdata() {}

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void layoutSubviews() override;

  private:
    std::vector<std::string> dataSource_;
    // One height for all rows; setRowHeight reloads the table so that a new value takes effect.
    int rowHeight_ = 44;
    bool labelCenter_ = false;
    // While this is empty, cellForRow leaves the label's font alone; the colour below follows the
    // same rule.
    std::optional<ui::Font> labelFont_;
    std::optional<ui::Color> labelColor_;
    std::weak_ptr<searchRecordViewDelegate> delegate_;
    std::shared_ptr<ui::TableView> searchRecord_;
};

}  // namespace lumesca
