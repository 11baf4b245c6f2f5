#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// One row of the expandable grade and subject menu: an icon, a text and, for a group row, an arrow.
class POPDCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "menuCell";
    static constexpr double kHeight = 44;

    explicit POPDCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    void configValue_withColor_withImage_isAcc(const std::string& text, ui::Color color, ui::ImagePtr image,
                                               bool isAcc);

    const std::shared_ptr<ui::Label>& labelText() const { return labelText_; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<ui::ImageView>& accImageView() const { return accImageView_; }

  private:
    std::shared_ptr<ui::Label> labelText_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::ImageView> accImageView_;
};

}  // namespace lumesca
