#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

struct StudentDocumentModel;

// A student of the student records, 51 points high: head image, name, and the registered parents or
// "未设置家长" in red. Main thread only.
class StudentDocumentCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "StudentDocuments";
    static constexpr const char* kDefaultImage = "student_default";

    StudentDocumentCell();
    void init() override;
    void setModel(const StudentDocumentModel& model);

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& parentsLabel() const { return parentsLabel_; }

  private:
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> parentsLabel_;
};

}  // namespace lumesca
