#pragma once

#include <memory>

#include "courseshop/MyBagRecords.h"
#include "courseshop/MybagCellBase.h"

namespace ui {
class AttributedString;
class Label;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

// A cart item: the check box (the cell's button) showing whether it is chosen, its picture, name, lecturer,
// validity, buyers and price in yuan, the list price struck through when the due price differs.
class CartTableViewCell : public MybagCellBase {
  public:
    static constexpr const char* kReuseIdentifier = "CartTableViewCell";
    static constexpr double kHeight = 140;

    CartTableViewCell() : MybagCellBase(kReuseIdentifier) {}
    void init() override;
    void setContent_withIndexPath(const CartModel& item, const ui::IndexPath& indexPath);

    // "价格:", the struck list price when it differs from the due price, then " ¥" and the due price.
    static ui::AttributedString priceText(const CartModel& item);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& buyersLabel() const { return buyersLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

  private:
    std::shared_ptr<RemoteImageView> picture_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> validityLabel_;
    std::shared_ptr<ui::Label> buyersLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
};

}  // namespace lumesca
