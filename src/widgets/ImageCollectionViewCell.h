#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// One item of the photo grid: the picture with rounded corners.
class ImageCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ImageCollectionViewCell";

    ImageCollectionViewCell() : CollectionViewCell(kReuseIdentifier) {}

    const std::shared_ptr<ui::ImageView>& imageView();
    void createCell_withSize(ui::ImagePtr image, ui::Size size);

  private:
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace lumesca
