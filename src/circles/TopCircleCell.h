#pragma once

#include <memory>
#include <string>

#include "circles/TopCircleModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// A row of the topic circle list: the circle's round icon, its title and description, and its three
// counts, each a green caption followed by a grey number.
class TopCircleCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "cellId";
    static constexpr const char* kPlaceholderIcon = "default_app_icon.png";
    static constexpr double kRowHeight = 81;

    using ui::TableViewCell::TableViewCell;
    void init() override;

    void setModel(const TopCircleModel& model);

    const std::shared_ptr<ui::ImageView>& imgIcon() const { return imgIcon_; }
    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::Label>& labDesc() const { return labDesc_; }
    const std::shared_ptr<ui::Label>& labTotalNum() const { return labTotalNum_; }
    const std::shared_ptr<ui::Label>& labTodayNum() const { return labTodayNum_; }
    const std::shared_ptr<ui::Label>& labPersonNum() const { return labPersonNum_; }

  private:
    void setUI();

    std::shared_ptr<ui::ImageView> imgIcon_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::Label> labDesc_;
    std::shared_ptr<ui::Label> labTotalNum_;
    std::shared_ptr<ui::Label> labTodayNum_;
    std::shared_ptr<ui::Label> labPersonNum_;
};

}  // namespace lumesca
