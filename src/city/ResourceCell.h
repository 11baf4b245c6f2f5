#pragma once

#include <memory>

#include "city/ResourceModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// Hears which button of a resource row was tapped.
class ResourceCellDelegate {
  public:
    virtual ~ResourceCellDelegate() = default;
    virtual void btnClickedWithTag_WithIndexPath(int tag, const ui::IndexPath& indexPath) = 0;
};

// A resource row: cover, title, price ("免费" or "%@元"), buyers, and at the right "观看"/"下载" for a free
// resource, "已购买" for a bought one, or "购买" above the bag button for one on sale. Built once.
class ResourceCell : public ui::TableViewCell {
  public:
    static constexpr int kActionTag = 1001;
    static constexpr int kBuyTag = 1002;
    static constexpr int kBagTag = 1003;
    static constexpr const char* kWatch = "观看";
    static constexpr const char* kDownload = "下载";

    ResourceCell(ResourceModel model, ui::IndexPath indexPath, double height);
    void init() override;

    void btnClick(ui::Control& sender);

    const ResourceModel& model() const { return model_; }
    ui::IndexPath indexPath;
    std::weak_ptr<ResourceCellDelegate> delegate;
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

  private:
    std::shared_ptr<ui::Button> makeButton(ui::Rect frame, int tag, const char* title);

    ResourceModel model_;
    double height_;
    std::shared_ptr<ui::Label> priceLabel_;
};

}  // namespace lumesca
