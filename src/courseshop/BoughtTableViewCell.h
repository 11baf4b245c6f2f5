/*
 * Declares a row for bought resources that builds on the shared bag cell, adding its own picture
 * and text lines.
 */
#pragma once

#include <memory>

#include "courseshop/MyBagRecords.h"
#include "courseshop/MybagCellBase.h"

namespace ui {
class Label;
}

namespace lumesca {

class RemoteImageView;

// A bought resource: its picture, name, lecturer and validity, and a "播放" badge that takes no touches.
class BoughtTableViewCell : public MybagCellBase {
  public:
    static constexpr const char* kReuseIdentifier = "BoughtTableViewCell";
    // init() derives the picture's height and the badge's position from this, so a change moves
    // both, while the text lines stay at the top.
    static constexpr double kHeight = 110;

    BoughtTableViewCell() : MybagCellBase(kReuseIdentifier) {}
    void init() override;
    void setContent_withIndexPath(const BoughtModel& item, const ui::IndexPath& indexPath);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& validityLabel() const { return validityLabel_; }

  private:
    // These four are created in init() and are null before it, so content can be set only
    // afterwards.
    std::shared_ptr<RemoteImageView> picture_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> validityLabel_;
};

}  // namespace lumesca
