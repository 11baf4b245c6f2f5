#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace ui {

// The cells a table or collection has on screen, by the row or item each shows; both lists look their
// cells up the same way.
template <class Cell>
using VisibleCells = std::map<IndexPath, std::shared_ptr<Cell>>;

template <class Cell>
std::shared_ptr<Cell> visibleCellAt(const VisibleCells<Cell>& visible, const IndexPath& indexPath) {
    const auto found = visible.find(indexPath);
    return found == visible.end() ? nullptr : found->second;
}

template <class Cell>
std::vector<std::shared_ptr<Cell>> visibleCellsInOrder(const VisibleCells<Cell>& visible) {
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& [path, cell] : visible) {
        cells.push_back(cell);
    }
    return cells;
}

template <class Cell>
std::vector<IndexPath> visiblePathsInOrder(const VisibleCells<Cell>& visible) {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible) {
        paths.push_back(path);
    }
    return paths;
}

template <class Cell>
std::optional<IndexPath> visiblePathOf(const VisibleCells<Cell>& visible, const Cell& cell) {
    for (const auto& [path, shown] : visible) {
        if (shown.get() == &cell) {
            return path;
        }
    }
    return std::nullopt;
}

// Takes the cell shown at indexPath off the screen and out of the list, for the caller to pool; null when
// none is shown there.
template <class Cell>
std::shared_ptr<Cell> takeVisibleCell(VisibleCells<Cell>& visible, const IndexPath& indexPath) {
    const auto found = visible.find(indexPath);
    if (found == visible.end()) {
        return nullptr;
    }
    auto cell = std::move(found->second);
    visible.erase(found);
    cell->removeFromSuperview();
    return cell;
}

}  // namespace ui
