#pragma once

#include <memory>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseRecords.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The head of one chapter: its name, an arrow that shows whether it is open, and (full form) a buy button.
// A tap opens or closes the chapter; the owner then rebuilds the head. Main thread only.
class CourseSectionView : public ui::View {
  public:
    static constexpr double kHeight = 50;
    static constexpr const char* kLoadingTitle = "加载中";
    static constexpr const char* kBuyTitle = "购买";
    static constexpr const char* kBoughtTitle = "已购";

    CourseSectionView(int section, KnowledgeModel::Ptr model, bool freeForm);
    static std::shared_ptr<CourseSectionView> initWithSection_model(int section, KnowledgeModel::Ptr model);
    static std::shared_ptr<CourseSectionView> initWithFreeSection_model(int section,
                                                                        KnowledgeModel::Ptr model);
    void init() override;

    std::weak_ptr<CourseSectionDelegate> delegate;
    int section() const { return section_; }
    const KnowledgeModel::Ptr& model() const { return model_; }
    void setModel(KnowledgeModel::Ptr model);

    void viewClicked();
    void buyClicked();

    const std::shared_ptr<ui::View>& sepLine() const { return sepLine_; }
    const std::shared_ptr<ui::ImageView>& hiddenIcon() const { return hiddenIcon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& buyButton() const { return buyButton_; }

  private:
    int section_;
    KnowledgeModel::Ptr model_;
    bool freeForm_;
    std::shared_ptr<ui::View> sepLine_;
    std::shared_ptr<ui::ImageView> hiddenIcon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> buyButton_;
};

}  // namespace lumesca
