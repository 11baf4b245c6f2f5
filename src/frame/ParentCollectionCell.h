#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One shortcut of a child card: a square icon over its title, with a red dot for something new.
class ParentCollectionCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ParentCollectionCell";
    static constexpr double kRedDotSide = 6;
    static constexpr double kTitleGap = 1;

    ParentCollectionCell() : CollectionViewCell(kReuseIdentifier) {}
    void init() override;

    // Lays the parts out over the cell's size and shows the shortcut.
    void CreateMainCollectionCell_Name_HasNewMsg(const std::string& imageName, const std::string& title,
                                                 bool hasNewMsg);
    // 12 points on the screens of 640 x 1136, 750 x 1334, 1125 x 2001 and 1242 x 2208 pixels, else 11.
    static double titleFontSize();

    const std::shared_ptr<ui::ImageView>& appIcon() const { return appIcon_; }
    const std::shared_ptr<ui::Label>& appNameLabel() const { return appNameLabel_; }
    const std::shared_ptr<ui::View>& viewRedDot() const { return viewRedDot_; }

  private:
    std::shared_ptr<ui::ImageView> appIcon_;
    std::shared_ptr<ui::Label> appNameLabel_;
    std::shared_ptr<ui::View> viewRedDot_;
};

}  // namespace lumesca
