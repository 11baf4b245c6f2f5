#pragma once

#include <memory>

#include "circles/CircleSecondModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class labelInHomeworkCell;

// A post row of a circle's post list and of the circle search: title (behind a "置顶" badge for a pinned
// post), the text with its emoji, the author, the time as received and the comment count.
class CircleSecondCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 93;
    static constexpr const char* kStickyText = "置顶";
    static constexpr const char* kStickyImage = "isTopImage.png";
    static constexpr const char* kBlankDetail = "   ";
    static constexpr double kTimeWidth = 100;
    // The comment icon's left edge, in from the row's right edge, and the least gap the time keeps to it.
    static constexpr double kCommentIconInset = 55;
    static constexpr double kTimeToCommentGap = 5;

    using ui::TableViewCell::TableViewCell;
    void init() override;

    // An empty text of the model becomes three spaces, so the detail line keeps its place.
    void setModel(const std::shared_ptr<CircleSecondModel>& model);

    const std::shared_ptr<CircleSecondModel>& model() const { return model_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<labelInHomeworkCell>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    // Shown for pinned posts only.
    const std::shared_ptr<ui::Label>& isTopLabel() const { return isTopLabel_; }

  private:
    void setUI();

    std::shared_ptr<CircleSecondModel> model_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<labelInHomeworkCell> detailLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> commentLabel_;
    std::shared_ptr<ui::Label> isTopLabel_;
    std::shared_ptr<ui::ImageView> isTopPattern_;
};

}  // namespace lumesca
