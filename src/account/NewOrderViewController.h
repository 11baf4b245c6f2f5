#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/JoinClassViewConreollerDelegate.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class LoginButton;
class LoginTextView;

// First step of the self-service opening: the city, then the school, found by name. Each opening starts
// afresh: the earlier pass's choices in the joining record are cleared when the screen loads. A school
// list belongs to the city it was asked for: only the latest search's answer is taken, choosing another
// city drops the one on its way, and a school is chosen or matched only from the chosen city's list.
class NewOrderViewController : public BaseViewController,
                               public ui::TextFieldDelegate,
                               public CommonAlertViewDelegate,
                               public JoinClassViewConreollerDelegate {
  public:
    static constexpr int kCityChooserTag = 301;
    static constexpr int kSchoolChooserTag = 302;

    void viewDidLoad() override;

    void requestData();
    void requsetSchoolNameWithCityID_Info(const std::string& cityId, const std::string& info);
    void parseResultWithArray(const nlohmann::json& cities);
    void praseSchoolNameWithArray(const nlohmann::json& schools);
    void setUI();

    void selectClicked(ui::Control& sender);
    void searchClicked(ui::Control& sender);
    void nextBtnClick(ui::Control& sender);
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;
    bool respondsToCleanSchoolName() const override { return true; }
    void cleanSchoolName() override {}

    void textFieldDidBeginEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    const std::shared_ptr<LoginTextView>& cityView() const { return cityView_; }
    const std::shared_ptr<LoginTextView>& schoolView() const { return schoolView_; }
    const std::shared_ptr<ui::Label>& redTipLabel() const { return redTipLabel_; }
    const std::string& citySelectID() const { return citySelectID_; }
    const std::string& schoolSelectID() const { return schoolSelectID_; }

  private:
    void cityReply(const nlohmann::json& reply);
    void schoolReply(const nlohmann::json& reply, const std::string& cityId);
    void gradesReply(const nlohmann::json& reply, const std::string& schoolId, const std::string& schoolName);
    // Whether the school list shown is the chosen city's.
    bool schoolsAreOfChosenCity() const;
    // Chooses the first city, shown on the city row, when none is chosen yet; false when the list has none.
    bool ensureCity();
    void chooseCity(std::size_t index);
    void showTip(const std::string& text, int seconds);
    void putViewBack();

    std::string citySelectID_;
    std::string schoolSelectID_;
    std::string schoolSelectName_;
    bool isClick_ = false;
    bool isFind_ = false;
    std::shared_ptr<LoginTextView> cityView_;
    std::shared_ptr<LoginTextView> schoolView_;
    std::shared_ptr<LoginButton> nextButton_;
    std::shared_ptr<ui::Label> redTipLabel_;
    std::vector<nlohmann::json> cityArr_;
    std::vector<nlohmann::json> schoolArr_;
    std::vector<std::string> cityNameArray_;
    std::vector<std::string> schoolNameArray_;
    std::string schoolCityID_;  // the city the school list was asked for
    LatestRequest citySearch_;
    LatestRequest schoolSearch_;
};

}  // namespace lumesca
