#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "account/RegisterListModels.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Control;
}  // namespace ui

namespace lumesca {

class JoinClassButton;
class LoginButton;
class LoginTextView;

// Two steps of joining a class. In grade-and-class mode the user picks a grade and a class of the school
// found; in role mode, whether they join as teacher or parent, after which the subjects or the relations
// to the child are fetched for the details screen.
class SelectRoleViewController : public BaseViewController, public CommonAlertViewDelegate {
  public:
    static constexpr int kRoleChooserTag = 1001;
    static constexpr int kGradeChooserTag = 1002;
    static constexpr int kClassChooserTag = 1003;

    static std::shared_ptr<SelectRoleViewController> initWithIsSelectRole(bool isSelectRole);

    explicit SelectRoleViewController(bool isSelectRole = true);

    void viewDidLoad() override;

    // Grade-and-class mode: the school's grades; selects the first grade and its first class.
    void setGradeList(std::vector<GradeListModel> gradeList);

    void confirmClicked(ui::Control& sender);
    void requestItemInfoList();
    void pustToSelectRole();
    void selectRoleClicked(ui::Control& sender);
    void selectGradeClicked(ui::Control& sender);
    void selectClassClicked(ui::Control& sender);
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;

    bool isTeacher() const { return isTeacher_; }
    bool isSelectRole() const { return isSelectRole_; }
    const std::vector<GradeListModel>& gradeList() const { return gradeList_; }
    // The grade and class shown, or null.
    const GradeListModel* selectedGradeModel() const;
    const ClassListModel* selectedClassModel() const;

    const std::shared_ptr<ui::View>& blackTopView();
    const std::shared_ptr<JoinClassButton>& schoolView();
    const std::shared_ptr<LoginTextView>& roleView();
    const std::shared_ptr<LoginTextView>& gradeView();
    const std::shared_ptr<LoginTextView>& classView();
    const std::shared_ptr<LoginButton>& confirmButton();

  private:
    void selectGrade(std::size_t index);
    void selectClass(std::optional<std::size_t> index);
    void itemInfoReply(const nlohmann::json& reply);
    void networkFailed();
    void showTip(const std::string& text);
    void showChooser(int tag, const std::string& title, std::vector<std::string> pictures,
                     const std::vector<std::string>& rows, std::size_t selected);
    std::shared_ptr<LoginTextView> makeSelectRow(double top, const std::string& placeholder,
                                                 void (SelectRoleViewController::*action)(ui::Control&));

    bool isTeacher_ = true;
    bool isSelectRole_;
    std::vector<GradeListModel> gradeList_;
    std::optional<std::size_t> selectedGrade_;
    std::optional<std::size_t> selectedClass_;
    std::vector<std::string> gradeNameArray_;
    std::vector<std::string> classNameArray_;
    std::vector<ClassListModel> classList_;
    std::shared_ptr<ui::View> blackTopView_;
    std::shared_ptr<JoinClassButton> schoolView_;
    std::shared_ptr<LoginTextView> roleView_;
    std::shared_ptr<LoginTextView> gradeView_;
    std::shared_ptr<LoginTextView> classView_;
    std::shared_ptr<LoginButton> confirmButton_;
};

}  // namespace lumesca
