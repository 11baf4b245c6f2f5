#pragma once

#include <memory>

#include "foundation/InfoItem.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class Label;
}

namespace lumesca {

class RemoteImageView;

// One item of the info grid: a picture from the web over its name and a one-line description.
class InfoCollectionCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "InfoCollectionCell";
    static constexpr double kTextHeight = 20;
    // The two text lines under the picture.
    static constexpr double kTextBlockHeight = 2 * kTextHeight;
    static constexpr const char* kDescriptionColor = "34C3A9";

    InfoCollectionCell() : CollectionViewCell(kReuseIdentifier) {}

    // Lays the parts out over the cell's content and shows the item.
    void CreateInfoCollectionCell(const InfoItem& item);

    // Each made on first use.
    const std::shared_ptr<RemoteImageView>& appIcon();
    const std::shared_ptr<ui::Label>& appNameLabel();
    const std::shared_ptr<ui::Label>& appAddLabel();

  private:
    std::shared_ptr<RemoteImageView> appIcon_;
    std::shared_ptr<ui::Label> appNameLabel_;
    std::shared_ptr<ui::Label> appAddLabel_;
};

}  // namespace lumesca
