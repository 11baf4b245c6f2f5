/*
 * Keeps a row count and a selected row per wheel, in two vectors that every full reload brings to
 * the same length. Counts are cached, so a change in the data source shows only after a reload;
 * selecting on a picker with no wheels loaded triggers one first. Titles, widths and row heights
 * are asked of the delegate at each call.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

namespace ui {

int PickerView::numberOfRows(int component) const {
    return component >= 0 && component < numberOfComponents() ? rows_[static_cast<std::size_t>(component)]
                                                              : 0;
}

void PickerView::reloadAllComponents() {
    const auto source = dataSource_.lock();
    const int components = source ? std::max(0, source->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(components), 0);
    // Unlike the assign above, resize keeps the selections of wheels that remain; added wheels
    // start at row 0.
    selected_.resize(static_cast<std::size_t>(components), 0);
    for (int component = 0; component < components; ++component) {
        reloadComponent(component);
    }
}

void PickerView::reloadComponent(int component) {
    const auto source = dataSource_.lock();
    if (!source || component < 0 || component >= numberOfComponents()) {
        return;
    }
    const auto index = static_cast<std::size_t>(component);
    rows_[index] = std::max(0, source->numberOfRows(*this, component));
    // If row 4 was selected and 3 rows are left, the selection becomes 2. With no rows it rests at
    // 0, which selectedRow reports as -1.
    selected_[index] = std::clamp(selected_[index], 0, std::max(0, rows_[index] - 1));
}

int PickerView::selectedRow(int component) const {
    if (component < 0 || component >= numberOfComponents() ||
        rows_[static_cast<std::size_t>(component)] == 0) {
        return -1;
    }
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool) {
    if (rows_.empty()) {
        reloadAllComponents();
    }
    if (component >= 0 && component < numberOfComponents() && row >= 0 && row < numberOfRows(component)) {
        selected_[static_cast<std::size_t>(component)] = row;
    }
}

std::optional<std::string> PickerView::titleForRow(int row, int component) {
    const auto listener = delegate_.lock();
    return listener ? listener->titleForRow(*this, row, component) : std::nullopt;
}

double PickerView::widthForComponent(int component) {
    if (const auto listener = delegate_.lock()) {
        if (const auto width = listener->widthForComponent(*this, component)) {
            return *width;
        }
    }
    // The max avoids a division by zero while no wheels are loaded.
    return bounds().width() / std::max(1, numberOfComponents());
}

double PickerView::rowHeightForComponent(int component) {
    if (const auto listener = delegate_.lock()) {
        if (const auto height = listener->rowHeightForComponent(*this, component)) {
            return *height;
        }
    }
    return kDefaultRowHeight;
}

bool PickerView::spinTo(int row, int component) {
    if (rows_.empty()) {
        reloadAllComponents();
    }
    if (component < 0 || component >= numberOfComponents() || row < 0 || row >= numberOfRows(component)) {
        return false;
    }
    // Stored before the delegate is told, so a delegate that reads selectedRow gets the new row.
    selected_[static_cast<std::size_t>(component)] = row;
    if (auto listener = delegate_.lock()) {
        listener->didSelectRow(*this, row, component);
    }
    return true;
}

}  // namespace ui
