#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TableView;
class TableViewCell;
class View;

enum class TableViewCellEditingStyle { None, Delete, Insert };

// A button revealed by swiping a row.
struct TableViewRowAction {
    enum class Style { Default, Destructive, Normal };
    std::string title;
    Style style = Style::Default;
    std::function<void(const IndexPath&)> handler;
};

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) = 0;
    virtual std::optional<std::string> titleForHeader(TableView&, int /*section*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, int /*section*/) { return std::nullopt; }
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
    // The section a tap on the index title at this position moves to; nothing moves the table nowhere. Left
    // unanswered, the title's position is the section, as on the phone.
    virtual std::optional<int> sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) {
        return index;
    }
    virtual bool canEditRow(TableView&, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
    // Rows offer delete by swiping only when the data source commits edits; overriders answer true.
    virtual bool implementsCommitEditingStyle() const { return false; }
};

// Optional questions and reports of a table; "nullopt" and empty answers mean "not implemented", so the
// table's own values apply.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual std::optional<double> heightForRow(TableView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> heightForHeader(TableView&, int /*section*/) { return std::nullopt; }
    virtual std::optional<double> heightForFooter(TableView&, int /*section*/) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual void didDeselectRow(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
        return std::nullopt;
    }
    virtual std::vector<TableViewRowAction> editActionsForRow(TableView&, const IndexPath&) { return {}; }
};

}  // namespace ui
