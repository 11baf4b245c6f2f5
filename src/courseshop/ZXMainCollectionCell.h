#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One entry of the course shop's main grid: the shipped icon, half the cell wide, and a title below it.
class ZXMainCollectionCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ZXMainCollectionCell";

    explicit ZXMainCollectionCell(ui::Rect frame);
    void init() override;

    void setCellTitle_Icon(const std::string& title, const std::string& iconName);

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

  private:
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace lumesca
