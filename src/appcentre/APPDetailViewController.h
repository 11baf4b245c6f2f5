#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appcentre/APPAuthorizeViewControllerDelegate.h"
#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppGrantChanges.h"
#include "appcentre/AppModel.h"
#include "foundation/LatestRequest.h"
#include "platform/sdk/PhotoBrowser.h"
#include "screens/BaseViewController.h"
#include "screens/WebViewViewControllerDelegate.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

// "应用详情": one app with its versions, pictures and introduction, and the bottom bar whose two buttons
// carry the order flow (open, order, try, renew, unsubscribe). The page asks for the details each time it
// comes into view and builds itself from the first good reply; an order, an unsubscription or a page load
// of the app's own page rebuilds it from the latest answer, whichever request it answers. Main thread only.
class APPDetailViewController : public BaseViewController,
                                public AppCentreScreenEntry,
                                public APPAuthorizeViewControllerDelegate,
                                public WebViewViewControllerDelegate,
                                public CommonAlertViewDelegate,
                                public sdk::PhotoBrowserDelegate {
  public:
    static constexpr const char* kTitle = "应用详情";
    static constexpr int kUnsubscribeAlertTag = 400;
    static constexpr int kFirstRadioTag = 100;
    static constexpr int kFirstVersionLabelTag = 200;
    static constexpr int kFirstPictureTag = 900;
    // What a reader calls each picture of the preview strip, after its place in it.
    static constexpr const char* kPreviewName = "预览图";
    static constexpr double kBottomBarHeight = 40;
    static constexpr int kTipSeconds = 1;
    static constexpr int kUnsubscribeTipSeconds = 2;
    static constexpr const char* kAlertTitle = "温馨提示";
    static constexpr const char* kUnsubscribeQuestion = "确定要退订该应用吗？";
    static constexpr const char* kUnsubscribeFailure = "退订失败";
    static constexpr const char* kFreeTrialStatistic = "10";
    static constexpr const char* kUnsubscribeType = AppGrantChanges::kUnsubscribeType;
    static constexpr const char* kUnsubscribeCode = "00";

    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setModel(std::shared_ptr<AppModel> model) override;

    void requestData();
    // Asks for the details again and rebuilds the page whatever it showed.
    void onOpenNewWindow() override;
    void refreshWithTip(const std::string& text) override;
    void refreshDetail() {}
    void useHelpBtnClick();
    void imgTap(ui::GestureRecognizer& recognizer);
    void selecetBtnClicked(ui::Control& sender);
    void labelTap(ui::GestureRecognizer& recognizer);

    // ---- The order flow ----
    void okBtnClick();
    void cancelClick();
    void openH5App();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // ---- Photo browser ----
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                 std::size_t index) override;
    void photoBrowser_didDisplayPhotoAtIndex(sdk::PhotoBrowser& browser, std::size_t index) override;
    void photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser& browser) override;

    const std::shared_ptr<AppModel>& model() const { return model_; }
    const AppModel::List& modelArray() const { return modelArray_; }
    std::int64_t selectIndex() const { return selectIndex_; }
    bool isRemove() const { return isRemove_; }
    const std::vector<std::string>& imagesArr() const { return imagesArr_; }
    const std::shared_ptr<ui::ScrollView>& scrollBgView() const { return scrollBgView_; }
    const std::shared_ptr<ui::ScrollView>& previewStrip() const { return previewStrip_; }
    const std::shared_ptr<ui::Button>& okBtn() const { return okBtn_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::Button>& useHelpBtn() const { return useHelpBtn_; }

  private:
    void askDetails(const std::string& appId);
    void handleDetails(const nlohmann::json& reply);
    void enableTouches();
    // The version shown after a build: the first, or for an app with versions the last one ordered.
    void chooseShownVersion();
    void setUI();
    double addHeader(double y);
    double addVersions(double y);
    double addPreview(double y);
    double addIntroduction(double y);
    void addBottomBar();
    void applyButtonStates();
    void chooseVersion(int row);
    // The version an order or payment is for.
    std::shared_ptr<AppModel> versionOrdered() const;
    void showWebsiteOnlyAlert();
    void askToUnsubscribe();
    void unsubscribe();
    void handleUnsubscribeReply(const nlohmann::json& reply);
    void startFreeTrial();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    void showTip(const std::string& text, int seconds);

    std::shared_ptr<AppModel> model_;
    std::string appID_;
    AppModel::List modelArray_;
    std::int64_t selectIndex_ = 0;
    bool isRemove_ = false;
    bool built_ = false;
    // An order, an unsubscription or the app's own page changed what the page shows: the next good answer
    // rebuilds it, even one to a later request that made the rebuild's own stale (the page appearing again).
    bool rebuildDue_ = false;
    // Appearing, ordering and unsubscribing each ask for the details again: only the last answer says
    // whether the app is the user's.
    LatestRequest detailRequest_;
    std::int64_t appOrderNum_ = 0;
    std::string appName_;
    std::vector<std::string> imagesArr_;
    std::shared_ptr<ui::ScrollView> scrollBgView_;
    std::shared_ptr<ui::View> appExpenses_;
    std::shared_ptr<ui::ScrollView> previewStrip_;
    std::shared_ptr<ui::View> appButtonView_;
    std::shared_ptr<ui::Button> okBtn_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> useHelpBtn_;
    std::vector<std::shared_ptr<ui::Button>> radioButtons_;
};

}  // namespace lumesca
