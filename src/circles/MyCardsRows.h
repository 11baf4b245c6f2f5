#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circles/MyPostCell.h"
#include "circles/MyPostModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

namespace lumesca::MyCardsRows {

// The row at `indexPath` for the user's own posts (MyPostCell) or replies (ReplyCell): the cell the table
// shows there when it is of that kind, else a new one, filled with the record of that row.
template <class Cell, class Model>
std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const ui::IndexPath& indexPath,
                                        const std::vector<std::shared_ptr<Model>>& records,
                                        const std::string& identifier, bool highlights) {
    auto row = std::dynamic_pointer_cast<Cell>(table.cellForRow(indexPath));
    if (!row) {
        row = ui::make<Cell>(ui::TableViewCellStyle::Default, identifier);
        if (!highlights) {
            row->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index < records.size()) {
        row->setModel(records[index]);
    }
    return row;
}

// The laid-out height of a row; 0 past the end of the records.
template <class Cell, class Model>
double height(const std::vector<std::shared_ptr<Model>>& records, int row) {
    const auto index = static_cast<std::size_t>(row);
    return index < records.size() ? Cell::heightFor(*records[index]) : 0.0;
}

// The post a row opens: a post's own id, a reply's post.
inline std::optional<std::string> cardId(const std::vector<std::shared_ptr<MyPostModel>>& records, int row) {
    const auto index = static_cast<std::size_t>(row);
    return index < records.size() ? std::optional<std::string>(records[index]->cardID) : std::nullopt;
}
inline std::optional<std::string> cardId(const std::vector<std::shared_ptr<MyReplyModel>>& records, int row) {
    const auto index = static_cast<std::size_t>(row);
    return index < records.size() ? std::optional<std::string>(records[index]->replyID) : std::nullopt;
}

}  // namespace lumesca::MyCardsRows
