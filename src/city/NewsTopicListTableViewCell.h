#pragma once

#include <memory>
#include <string>

#include "foundation/InfoItem.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
class View;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

// A featured-news row: the group's first article as a 120-point picture with its title on a dark strip
// along its foot; the others as a 70-point row with the title on the left and a small picture at the right.
class NewsTopicListTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "cell";
    static constexpr double kLeadHeight = 120;
    static constexpr double kRowHeight = 70;

    using ui::TableViewCell::TableViewCell;
    void init() override;

    // Shows the article as row `row` of its group.
    void topicview_index(const InfoItem& item, int row);
    static double heightOfRow(int row) { return row == 0 ? kLeadHeight : kRowHeight; }

    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& strip() const { return strip_; }

  private:
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<ui::View> strip_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace lumesca
