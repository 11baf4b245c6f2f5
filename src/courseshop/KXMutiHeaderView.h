/*
 * Declares the bundle header view and the delegate it reports taps to. The type given at creation
 * decides which optional views exist; the model given later fills them. The delegate learns of a
 * choice after the view has updated its own buttons and selection, and is expected to answer with
 * a new model when the content changes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "courseshop/CourseRecords.h"
#include "courseshop/KXGreenLineButton.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

class KXMutiHeaderDelegate {
  public:
    virtual ~KXMutiHeaderDelegate() = default;
    // True for the first tab of a deciphering bundle.
    virtual void kxJiemiPageSelected(bool isFirst) = 0;
    // subCombo is the id text of the chosen sub-package, empty when the package has none. subject
    // is a position in the model's subjects, not an id.
    virtual void kxTaozhuangSelectedCombo_subject(const std::string& subCombo, int subject) = 0;
};

// The head of the bundle page: cover, title, pre-sale mark and price, then for a deciphering bundle ("3")
// two tabs, or for a package ("4") its sub-packages, an information block and its subjects.
class KXMutiHeaderView : public ui::View {
  public:
    static constexpr const char* kPlaceholderImage = "app_one.jpg";
    static constexpr const char* kIntroTab = "资源简介";
    static constexpr const char* kCatalogueTab = "版本目录";

    explicit KXMutiHeaderView(std::string type);
    static std::shared_ptr<KXMutiHeaderView> initWithType(const std::string& type);
    void init() override;

    void setModel(CourseModel::Ptr model);
    void cateButtonSelected(KXGreenLineButton& button);
    void courseButtonSelected(KXGreenLineButton& button);

    // Weak because the page controller owns this view and is also its delegate.
    std::weak_ptr<KXMutiHeaderDelegate> delegate;
    // Stays empty until sub-package buttons are built, then holds the id text of the selected one.
    std::string selectedCate;
    // Position of the selected subject, starting at 0; it returns to 0 when another sub-package is
    // chosen.
    int selectedCourse = 0;

    const std::string& type() const { return type_; }
    const CourseModel::Ptr& model() const { return model_; }
    const std::vector<std::shared_ptr<KXGreenLineButton>>& cateButtonList() const { return cateButtons_; }
    const std::vector<std::shared_ptr<KXGreenLineButton>>& courseButtonList() const { return courseButtons_; }
    const std::shared_ptr<ui::View>& introduceView() const { return introduceView_; }
    const std::shared_ptr<ui::View>& preSellView() const { return preSellView_; }

  private:
    // Every type but "3" takes the package layout, while the page controller tests for "4". Both
    // tests need attention when a type is added.
    bool isPackage() const { return type_ != "3"; }
    void buildTabs();
    void buildSubPackages();
    void rebuildPackagePart();
    std::shared_ptr<KXGreenLineButton> makeTab(ui::View& parent, ui::Rect frame, bool line,
                                               const std::string& title, bool forSubject);

    std::string type_;
    CourseModel::Ptr model_;
    // Holds the two tabs for type "3" and the sub-package buttons otherwise.
    std::vector<std::shared_ptr<KXGreenLineButton>> cateButtons_;
    std::vector<std::shared_ptr<KXGreenLineButton>> courseButtons_;
    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> preSellView_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::View> centerLine_;
    std::shared_ptr<ui::View> mutiView_;
    // Null for type "3" and for a package whose models have brought no sub-packages so far.
    std::shared_ptr<ui::ScrollView> bagButtonView_;
    std::shared_ptr<ui::View> introduceView_;
    std::shared_ptr<ui::ScrollView> courseButtonView_;
    std::shared_ptr<ui::View> bottomLine_;
};

}  // namespace lumesca
