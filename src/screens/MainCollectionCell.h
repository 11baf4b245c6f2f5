#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"
#include "screens/CollectionItem.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One icon of the home grid: the icon, its title below it and a small red dot on the icon for an entry
// with something new. A cell without an item is an empty filler of the grid's last page.
class MainCollectionCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MainCollectionCell";
    static constexpr double kIconSide = 50;
    // The icon is the shipped image named by the item's iconName.
    static constexpr const char* kPackageIconType = "0";
    // Other types find the image name under the item's iconName in this shipped property list.
    static constexpr const char* kIconSettingsName = "kxzxSettings";

    explicit MainCollectionCell(ui::Rect frame);
    void init() override;
    // Makes again whichever of the icon, the title and the red dot is no longer in the cell, the icon at
    // the cell's top left and the title right below it.
    void setup();

    const std::shared_ptr<CollectionItem>& item() const { return item_; }
    // Shows the item as the cell's type says; none clears the cell.
    void setItem(std::shared_ptr<CollectionItem> item);
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }

    const std::shared_ptr<ui::ImageView>& emotionImageView() const { return emotionImageView_; }
    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::View>& viewRedDot() const { return viewRedDot_; }

  private:
    void makeIcon(ui::Rect frame);
    void makeTitle(ui::Rect frame);
    void makeRedDot();

    std::shared_ptr<CollectionItem> item_;
    std::string type_;
    std::shared_ptr<ui::ImageView> emotionImageView_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::View> viewRedDot_;
};

}  // namespace lumesca
