#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One row of the side menu: a picture name, a title and, for some rows, a text shown at the right.
struct SliderRow {
    std::string icon;
    std::string name;
    std::optional<std::string> detail;

    bool operator==(const SliderRow&) const = default;
};

// A side-menu row: icon, white title, a right-aligned detail or a disclosure mark, on a clear background.
class SliderTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "sideslipCell";

    explicit SliderTableViewCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    // Shows the row. `isHomeCell` hides the disclosure mark; the middle flag is not read.
    void setCellDic_with_isHomeCell(const SliderRow& row, bool unused, bool isHomeCell);

    const std::optional<SliderRow>& m_cellDic() const { return cellDic_; }
    void setM_cellDic(std::optional<SliderRow> row) { cellDic_ = std::move(row); }

    const std::shared_ptr<ui::ImageView>& m_icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& m_nameLab() const { return nameLab_; }
    const std::shared_ptr<ui::Label>& m_detailLab() const { return detailLab_; }
    const std::shared_ptr<ui::ImageView>& sep() const { return sep_; }
    const std::shared_ptr<ui::ImageView>& markImageView() const { return markImageView_; }

  private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> nameLab_;
    std::shared_ptr<ui::Label> detailLab_;
    std::shared_ptr<ui::ImageView> sep_;
    std::shared_ptr<ui::ImageView> markImageView_;
    std::optional<SliderRow> cellDic_;
};

}  // namespace lumesca
