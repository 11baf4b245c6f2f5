#pragma once

#include <memory>
#include <string>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseRecords.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

// The row of one file of a chapter: its name and a play (video) or download (document) button, shown when
// the file is bought or free. Visitors are refused. Main thread only.
class CourseCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CourseId";
    static constexpr double kHeight = 40;

    explicit CourseCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    std::weak_ptr<CourseCellDelegate> delegate;
    const AttachmentModel::Ptr& model() const { return model_; }
    void setModel(AttachmentModel::Ptr model);
    void setNeedTopLine(bool needTopLine);

    void watchClicked();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& watchButton() const { return watchButton_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }

  private:
    AttachmentModel::Ptr model_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> watchButton_;
    std::shared_ptr<ui::View> topLine_;
};

}  // namespace lumesca
