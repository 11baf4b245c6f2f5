#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doclibrary/CategoryModel.h"
#include "doclibrary/CategorySearchDelegate.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class ScrollView;
}

namespace lumesca {

class CategoryButton;
class CategoryLabel;

// The filter page "筛选": the category tree as four rows of options (subject, grade, version, type), each
// row rebuilt from its first option when the row above changes. "完成" stores the category search's
// address, token included, in the library's client and hands the description of the choice to the search
// page. The tree is loaded once per page object; the search page keeps the page so its choices survive.
// Main thread only.
class CategoryViewController : public BaseViewController, public CommonAlertViewDelegate {
  public:
    static constexpr const char* kTitle = "筛选";
    static constexpr const char* kFailedText = "读取失败，请重试";
    static constexpr const char* kSearchPath = "getsubject?subject=%@&grade=%@&version=%@&stype=%@&token=%@";

    void init() override;
    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<CategorySearchDelegate> delegate) { delegate_ = std::move(delegate); }

    void requestCategoryInfo();
    void subjectClicked(CategoryButton& sender);
    void gradeClikced(CategoryButton& sender);
    void versionClicked(CategoryButton& sender);
    void stypeClicked(CategoryButton& sender);
    void finishClicked();
    void settingBtnClicked() override { finishClicked(); }
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // The escaped address of a category search for these keys and token.
    static std::string categorySearchUrl(const std::string& subject, const std::string& grade,
                                         const std::string& version, const std::string& stype,
                                         const std::string& token);

    const std::vector<std::shared_ptr<CategoryButton>>& subjectButtons() const { return subjectButtonArray_; }
    const std::vector<std::shared_ptr<CategoryButton>>& gradeButtons() const { return gradeButtonArray_; }
    const std::vector<std::shared_ptr<CategoryButton>>& versionButtons() const { return versionButtonArray_; }
    const std::vector<std::shared_ptr<CategoryButton>>& stypeButtons() const { return stypeButtonArray_; }
    const std::shared_ptr<ui::Button>& finishButton() const { return m_rightBtn; }
    const std::shared_ptr<ui::ScrollView>& backView() const { return backView_; }

  private:
    struct RowLayout {
        int perLine;
        double gap;
        double lineGap;
    };
    using Buttons = std::vector<std::shared_ptr<CategoryButton>>;
    using Pick = void (CategoryViewController::*)(CategoryButton&);

    void addSubjectButton();
    void addGradeButton();
    void addVersionButton();
    void addStypeButton();
    // Replaces a row's buttons with one per option below `header`, the first chosen; returns it.
    std::shared_ptr<CategoryButton> fillRow(Buttons& buttons, const CategoryLabel& header,
                                            const std::vector<std::pair<std::string, std::string>>& options,
                                            RowLayout layout, Pick pick, bool secondOfTwoBelow = false);
    void placeHeader(CategoryLabel& header, const Buttons& rowAbove, const CategoryLabel& headerAbove);
    // Moves the choice of a row; false when the button was chosen already.
    static bool choose(std::shared_ptr<CategoryButton>& chosen, CategoryButton& pressed);
    static double bottomOf(const Buttons& buttons, const CategoryLabel& header);

    std::weak_ptr<CategorySearchDelegate> delegate_;
    CategoryModel::List subjectArray_;
    CategoryModel::List gradeArray_;
    CategoryModel::List versionArray_;
    Buttons subjectButtonArray_, gradeButtonArray_, versionButtonArray_, stypeButtonArray_;
    std::shared_ptr<CategoryButton> sBtn_, gBtn_, vBtn_, tBtn_;
    std::shared_ptr<CategoryLabel> subjectLabel_, gradeLabel_, versionLabel_, stypeLabel_;
    std::shared_ptr<ui::ScrollView> backView_;
};

}  // namespace lumesca
