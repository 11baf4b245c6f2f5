#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class AppModel;
class RemoteImageView;

// An app as a collection-view item: icon, name below it and the grid's badge on the icon's corner.
class ApplicationCell : public ui::CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    void init() override;
    void layoutSubviews() override;

    // Shows the app; nothing clears the icon and the name and hides the badge.
    void setModel(std::shared_ptr<AppModel> model);

    const std::shared_ptr<RemoteImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& badgeView() const { return badgeView_; }

  private:
    std::shared_ptr<AppModel> model_;
    std::shared_ptr<RemoteImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> badgeView_;
};

}  // namespace lumesca
