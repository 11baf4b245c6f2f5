#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "appcentre/APPAuthorizeViewControllerDelegate.h"
#include "appcentre/AppGrantChanges.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace ui

namespace lumesca {

class AppModel;
class CommonAlertView;

// "应用授权": what an app may read about the user, the version and its price, and a recommend code; the
// order button asks for confirmation, then orders the version. The delegate hears the server's answer and
// the page closes. One order is sent per confirmation, and none while an order of the app is on its way
// from any page. Main thread only.
class APPAuthorizeViewController : public BaseViewController,
                                   public CommonAlertViewDelegate,
                                   public ui::TextFieldDelegate {
  public:
    static constexpr const char* kTitle = "应用授权";
    static constexpr std::size_t kCodeLength = 10;
    static constexpr const char* kConfirmTitle = "温馨提示";
    static constexpr const char* kConfirmText = "确认订购该应用吗？";
    static constexpr const char* kEmptyCodeTip = "请输入邀请码";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kOrderType = AppGrantChanges::kOrderType;
    static constexpr const char* kPaidButtonTitle = "同意授权,现在订购";
    static constexpr const char* kFreeButtonTitle = "同意授权，现在免费开通";
    static constexpr const char* kCodeHint = "温馨提示：如果您不知道推荐码，请填写：00";
    static constexpr const char* kFreeBadge = "1_03.png";
    static constexpr double kKeyboardLift = 200;

    void init() override;
    void viewDidLoad() override;

    void appauthorityButtonClick();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // On the small screens the page moves up while the code is typed, so the field stays in sight.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // "%@ %@元/月" with `desc` and `price_me` for a paid version, `desc` alone for a free one.
    std::string expensesLabelText() const;
    // `authority` with every "。" turned into ";\r\n".
    std::string authorityText() const;

    std::shared_ptr<AppModel> model;
    std::optional<std::string> recommendCode;
    std::weak_ptr<APPAuthorizeViewControllerDelegate> delegate;

    const std::shared_ptr<ui::TextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ui::Button>& appauthorityButton() const { return appauthorityButton_; }
    const std::shared_ptr<CommonAlertView>& alert() const { return alert_; }
    const std::shared_ptr<ui::ScrollView>& scrollBgView() const { return scrollBgView_; }

  private:
    void buildPage();
    double addHeader(double y);
    double addVersion(double y);
    double addPermissions(double y);
    void closeAlert();
    void sendOrder();
    void handleReply(const nlohmann::json& reply);
    void cutCode();
    void liftView(double by);

    std::shared_ptr<ui::ScrollView> scrollBgView_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::Button> appauthorityButton_;
    std::shared_ptr<CommonAlertView> alert_;
};

}  // namespace lumesca
