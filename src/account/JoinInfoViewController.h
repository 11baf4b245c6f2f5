#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "account/RegisterListModels.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class LoginButton;
class LoginTextView;

// The last questions of joining a class: a name (the teacher's own, or the child's) and a subject or
// relation, then the join request. A child who already has a parent leads to the second-parent code.
class JoinInfoViewController : public BaseViewController, public CommonAlertViewDelegate {
  public:
    static std::shared_ptr<JoinInfoViewController> initWithInfoList_isTeacher(
        std::vector<ItemInfoModel> infoList, bool isTeacher);

    JoinInfoViewController(std::vector<ItemInfoModel> infoList = {}, bool isTeacher = true);

    void viewDidLoad() override;

    void configDatalist(const std::vector<ItemInfoModel>& list);
    void selectClicked(ui::Control& sender);
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;
    void confirmClicked(ui::Control& sender);
    void touchesBegan_withEvent(ui::Control& sender);

    bool isTeacher() const { return isTeacher_; }
    int selectedIndex() const { return selectedIndex_; }
    const std::vector<std::string>& datalist() const { return datalist_; }

    const std::shared_ptr<LoginTextView>& nameView();
    const std::shared_ptr<LoginTextView>& selectView();
    const std::shared_ptr<LoginButton>& confirmButton();
    const std::shared_ptr<ui::Label>& errorLabel();

  private:
    void select(std::size_t index);
    void joinReply(const nlohmann::json& reply);
    void networkFailed();
    void showTip(const std::string& text);

    bool isTeacher_;
    std::vector<ItemInfoModel> infoList_;
    int selectedIndex_ = 0;
    std::vector<std::string> datalist_;
    std::string sentName_;
    std::shared_ptr<LoginTextView> nameView_;
    std::shared_ptr<LoginTextView> selectView_;
    std::shared_ptr<LoginButton> confirmButton_;
    std::shared_ptr<ui::Label> errorLabel_;
};

}  // namespace lumesca
