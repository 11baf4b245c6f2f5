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
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class JoinClassViewConreollerDelegate;
class LoginButton;
class LoginTextView;

// Second step of the self-service opening: the grade and the class of the chosen school. "下一步" always
// sends what the rows show, never a grade or class left in the joining record by an earlier pass.
class JoinClassNewViewController : public BaseViewController, public CommonAlertViewDelegate {
  public:
    static constexpr int kGradeChooserTag = 1002;
    static constexpr int kClassChooserTag = 1003;

    explicit JoinClassNewViewController(std::vector<GradeListModel> gradeList = {});
    static std::shared_ptr<JoinClassNewViewController> initWithGradeList(
        std::vector<GradeListModel> gradeList);

    void viewDidLoad() override;
    void backBtnClicked() override;

    void selectGradeClicked(ui::Control& sender);
    void selectClassClicked(ui::Control& sender);
    void confirmClicked(ui::Control& sender);
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;

    std::weak_ptr<JoinClassViewConreollerDelegate> delegate;
    // The city and school, shown under the logo.
    std::string className;

    const std::shared_ptr<LoginTextView>& gradeView() const { return gradeView_; }
    const std::shared_ptr<LoginTextView>& classView() const { return classView_; }
    const std::shared_ptr<ui::Label>& schoolNameLabel() const { return schoolNameLabel_; }

  private:
    void selectGrade(std::size_t index);
    void selectClass(std::optional<std::size_t> index);
    void relationsReply(const nlohmann::json& reply);
    void showTip(const std::string& text, int seconds);

    std::vector<GradeListModel> gradeList_;
    std::optional<std::size_t> selectedGrade_;
    std::optional<std::size_t> selectedClass_;
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::Label> schoolNameLabel_;
    std::shared_ptr<LoginTextView> gradeView_;
    std::shared_ptr<LoginTextView> classView_;
    std::shared_ptr<LoginButton> confirmButton_;
};

}  // namespace lumesca
