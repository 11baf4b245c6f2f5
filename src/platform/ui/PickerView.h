#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView&) = 0;
    virtual int numberOfRows(PickerView&, int component) = 0;
};

class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) {
        return std::nullopt;
    }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
    // Nothing leaves the picker's own measure (see PickerView::widthForComponent and rowHeightForComponent).
    virtual std::optional<double> widthForComponent(PickerView&, int /*component*/) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) { return std::nullopt; }
};

// Wheels of rows, one selected per wheel. A person spinning a wheel selects a row and tells the delegate.
class PickerView : public View {
  public:
    static constexpr double kHeight = 216;
    static constexpr double kDefaultRowHeight = 32;

    using View::View;

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int numberOfComponents() const { return static_cast<int>(rows_.size()); }
    int numberOfRows(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // -1 when the wheel has no rows.
    int selectedRow(int component) const;
    // From code: no report to the delegate.
    void selectRow(int row, int component, bool animated = false);
    std::optional<std::string> titleForRow(int row, int component);
    // What the delegate answers; else an even share of the picker's width, and kDefaultRowHeight.
    double widthForComponent(int component);
    double rowHeightForComponent(int component);

    // A person spinning wheel `component` to `row`.
    bool spinTo(int row, int component);

  private:
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> rows_;
    std::vector<int> selected_;
};

}  // namespace ui
