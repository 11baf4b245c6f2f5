#pragma once

#include <memory>
#include <string>

#include "courseshop/CourseRecords.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

namespace lumesca {

// A text row of the course pages: the introduction (style 0), a notice (style 1), or a bundle's lecturer,
// resource count and buyer count above its introduction (style 2). Main thread only.
class CourseTextCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TextId";
    enum Style { kIntroductionStyle = 0, kNoticeStyle = 1, kBundleStyle = 2 };

    explicit CourseTextCell(std::string reuseIdentifier = kReuseIdentifier);
    void init() override;

    int style() const { return style_; }
    void setStyle(int style);
    void setIntroText(const std::string& text);
    const CourseModel::Ptr& model() const { return model_; }
    void setModel(CourseModel::Ptr model);
    void layoutSubviews() override;

    // The row height a text needs in a style: styles 0 and 1 at 18 points over the screen width less 20,
    // plus 5; style 2 at 12 points over the width less 40, plus 90; 0 for other styles.
    static double heightForText_style(const std::string& text, int style);
    static double heightForText(const std::string& text) {
        return heightForText_style(text, kIntroductionStyle);
    }

    const std::shared_ptr<ui::Label>& introLabel() const { return introLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }
    const std::shared_ptr<ui::Label>& peopleLabel() const { return peopleLabel_; }

  private:
    int style_ = kIntroductionStyle;
    CourseModel::Ptr model_;
    std::shared_ptr<ui::Label> introLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> numLabel_;
    std::shared_ptr<ui::Label> peopleLabel_;
};

}  // namespace lumesca
