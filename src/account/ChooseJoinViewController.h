#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "screens/WebViewViewController.h"

namespace lumesca {

// The service's school search page: the page hands the chosen school over through its script function
// "toRegisterInviteSchool" (school id, school name); the school's grades and classes then open the grade
// and class choice. Registered by name.
class ChooseJoinViewController : public WebViewViewController {
  public:
    static constexpr const char* kSchoolSearchPath = "Tarnwell/ucenter/html5/indexNew";
    static constexpr const char* kSchoolBridgeName = "toRegisterInviteSchool";

    ChooseJoinViewController();
    void init() override;
    void viewDidLoad() override;

    void configJS() override;
    void requestModelWithSchool_id_school_name(const std::string& schoolId, const std::string& schoolName);
    // Refuses an address ending in "undefined" (what the page asks for when it lacks a value); lets every
    // other one through and sets the bridge up again 0.8 s later.
    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request,
                         ui::WebNavigationType navigationType) override;

  private:
    void gradesReply(const nlohmann::json& reply);
    void networkFailed();
    void showTip(const std::string& text);

    std::string schoolId_;
    std::string schoolName_;
};

}  // namespace lumesca
