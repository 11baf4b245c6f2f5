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

// Last step of the self-service opening: the child's name and the relation to the child, then the plan is
// opened with "openEducation", billed to the phone the flow is about.
class ParentOrderViewController : public BaseViewController, public CommonAlertViewDelegate {
  public:
    // The relation shown as chosen at first, when the list is long enough to have it.
    static constexpr std::size_t kPreselectedRelation = 4;
    explicit ParentOrderViewController(std::vector<ItemInfoModel> infoList = {});
    static std::shared_ptr<ParentOrderViewController> initWithInfoList(std::vector<ItemInfoModel> infoList);

    void viewDidLoad() override;

    void configDatalist();
    void selectClicked(ui::Control& sender);
    void confirmClicked(ui::Control& sender);
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // The city, school, grade and class, shown under the logo.
    std::string className;

    const std::shared_ptr<LoginTextView>& nameView() const { return nameView_; }
    const std::shared_ptr<LoginTextView>& selectView() const { return selectView_; }
    const std::vector<std::string>& datalist() const { return datalist_; }
    int selectedIndex() const { return selectedIndex_; }

  private:
    void chooseRelation(std::size_t index);
    // Puts a relation on the row and into the joining record, leaving the chooser's tick where it is.
    void showRelation(std::size_t index);
    // A touch outside the form ends editing and puts the screen back where the keyboard found it.
    void closeKeyboard();
    void orderReply(const nlohmann::json& reply);
    void showTip(const std::string& text, int seconds);

    std::vector<ItemInfoModel> infoList_;
    std::vector<std::string> datalist_;
    int selectedIndex_ = 0;
    std::shared_ptr<ui::Label> schoolNameLabel_;
    std::shared_ptr<LoginTextView> nameView_;
    std::shared_ptr<LoginTextView> selectView_;
    std::shared_ptr<LoginButton> confirmButton_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
