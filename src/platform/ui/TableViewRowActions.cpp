// The buttons a swipe reveals on a row of a table.

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
namespace {

// The system's title of the delete button in the phone's language.
constexpr const char* kTableRowDeleteTitle = "删除";

// Default and Destructive share the red; only Normal is grey.
Color tableRowActionColor(TableViewRowAction::Style style) {
    return style == TableViewRowAction::Style::Normal ? Color::rgb(199, 199, 204) : Color::rgb(255, 59, 48);
}

}  // namespace

// Settles a row's buttons by asking in turn: whether the row can be edited, whether the delegate
// has actions of its own, and which editing style applies, Delete when there is no delegate. The
// delegate's own actions are returned before implementsCommitEditingStyle is looked at, so they
// need no committing data source; the standard delete button does.
std::vector<TableViewRowAction> TableView::actionsFor(const IndexPath& indexPath) {
    const auto source = dataSource();
    // A row past the end of its section, such as row 3 of three, gets no buttons and is not passed
    // on to the data source or the delegate.
    if (!source || indexPath.row >= numberOfRows(indexPath.section) ||
        !source->canEditRow(*this, indexPath)) {
        return {};
    }
    const auto listener = tableDelegate();
    if (listener) {
        if (auto custom = listener->editActionsForRow(*this, indexPath); !custom.empty()) {
            return custom;
        }
    }
    const auto style =
        listener ? listener->editingStyleForRow(*this, indexPath) : TableViewCellEditingStyle::Delete;
    if (!source->implementsCommitEditingStyle() || style != TableViewCellEditingStyle::Delete) {
        return {};
    }
    const auto title = listener ? listener->titleForDeleteConfirmationButton(*this, indexPath) : std::nullopt;
    // The handler may outlive the table, so it holds it weakly and does nothing once the table is
    // gone.
    std::weak_ptr<TableView> weak = selfAs(this);
    return {{title.value_or(kTableRowDeleteTitle), TableViewRowAction::Style::Destructive,
             [weak](const IndexPath& path) {
                 if (auto table = weak.lock()) {
                     if (auto source = table->dataSource()) {
                         source->commitEditingStyle(*table, TableViewCellEditingStyle::Delete, path);
                     }
                 }
             }}};
}

// The titles come back even when the row has no cell to show buttons on. A row without actions
// returns an empty list and still closes a bar open elsewhere.
std::vector<std::string> TableView::swipeRow(const IndexPath& indexPath) {
    const auto actions = actionsFor(indexPath);
    revealRowActions(indexPath, actions);
    std::vector<std::string> titles;
    for (const auto& action : actions) {
        titles.push_back(action.title);
    }
    return titles;
}

// Works out the actions afresh instead of reading the bar, so the row need not be showing them.
// With equal titles, the first one is run.
bool TableView::pressRowAction(const IndexPath& indexPath, const std::string& title) {
    // A handler may drop the last outside reference to the table; this one holds it until the
    // method returns.
    const auto keepAlive = selfAs(this);
    for (const auto& action : actionsFor(indexPath)) {
        if (action.title == title) {
            // The bar goes first, so that a bar revealed by the handler itself is not taken down
            // afterwards.
            hideRowActions();
            if (action.handler) {
                action.handler(indexPath);
            }
            return true;
        }
    }
    return false;
}

std::optional<IndexPath> TableView::rowShowingActions() const {
    return revealed_ ? std::optional(revealed_->row) : std::nullopt;
}

void TableView::revealRowActions(const IndexPath& indexPath, const std::vector<TableViewRowAction>& actions) {
    // At most one row shows its buttons: the old bar goes even if the new row turns out to have
    // none.
    hideRowActions();
    const auto cell = cellForRow(indexPath);
    if (actions.empty() || !cell) {
        return;
    }
    const double height = cell->bounds().height();
    auto bar = make<View>();
    bar->setClipsToBounds(true);
    double x = 0;
    // The table holds the bar, the bar its buttons and the buttons these closures, so a strong
    // reference here would be a cycle.
    std::weak_ptr<TableView> weak = selfAs(this);
    for (const auto& action : actions) {
        auto button = make<Button>();
        button->setTitle(action.title);
        button->setTitleColor(Color::white());
        button->setBackgroundColor(tableRowActionColor(action.style));
        const double width = std::max(kRowActionMinimumWidth,
                                      button->sizeThatFits({0, height}).width + 2 * kRowActionTitlePadding);
        button->setFrame({x, 0, width, height});
        button->addAction(ControlEvent::TouchUpInside,
                          [weak, indexPath, title = action.title](Control&) {
                              if (auto table = weak.lock()) {
                                  table->pressRowAction(indexPath, title);
                              }
                          });
        bar->addSubview(button);
        x += width;
    }
    // x is now the sum of the button widths, which sets the bar against the right edge: buttons of
    // 74 and 90 in a 320-wide cell give a bar at 156, 164 wide.
    bar->setFrame({cell->bounds().width() - x, 0, x, height});
    cell->addSubview(bar);
    revealed_ = RevealedRowActions{indexPath, std::move(bar)};
}

void TableView::hideRowActions() {
    if (revealed_) {
        // The state is emptied before the view is removed, so a nested call during removal finds
        // nothing left to hide.
        const auto bar = std::move(revealed_->bar);
        revealed_.reset();
        bar->removeFromSuperview();
    }
}

}  // namespace ui
