#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Alert.h"
#include "profile/ExpWebViewDeleagte.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace ui

namespace lumesca {

class Myitem;
class RemoteImageView;
struct VersionUpdateOffer;

// The "my" tab, the tab root's fifth tab for teachers and parents: a header with the avatar, name, role and
// daily sign-in, then three groups of rows (personal, account, service) that open the profile pages and
// their neighbours, check the version, switch accounts, call customer service and recommend the app. The
// name and role come from the stored session and show a new value only in a new session; the avatar follows
// UpdateUseImage. Main thread only.
class MyViewComtroller : public BaseViewController,
                         public CommonAlertViewDelegate,
                         public ExpWebViewDeleagte,
                         public sdk::TencentSessionDelegate,
                         public sdk::WeChatDelegate,
                         public ui::AlertDelegate,
                         public sdk::ImagePickerControllerDelegate {
  public:
    static constexpr int kPersonalBase = 2000;
    static constexpr int kAccountBase = 3000;
    static constexpr int kServiceBase = 4000;
    static constexpr int kVersionRowTag = 4002;
    static constexpr double kRowSpacing = 40;
    static constexpr double kGroupGap = 10;
    static constexpr double kVersionRowTop = 80;
    static constexpr int kSwitchAccountAlertTag = 3000;
    static constexpr int kForcedUpdateAlertTag = 20001;
    static constexpr int kOptionalUpdateAlertTag = 20002;
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr const char* kServicePhoneUrl = "tel://163727";

    // ---- Share sheet ----
    static constexpr int kShareWeChatTag = 201;
    static constexpr int kShareMomentsTag = 202;
    static constexpr int kShareQQTag = 203;
    static constexpr int kShareQzoneTag = 204;
    static constexpr double kSharePanelHeight = 190;
    static constexpr const char* kShareTitle = "CorvathLumesca";
    static constexpr const char* kShareDescription = "Lumesca和你一起成长";
    static constexpr double kThumbnailSourceBytes = 32000;
    static constexpr std::size_t kThumbnailMaxBytes = 30000;

    ~MyViewComtroller() override;

    void viewDidLoad() override;

    // ---- Rows and header ----
    void itemTap(int tag);
    void signBtnClick();
    void changeHeadicon();
    void checkVersionUpdate();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    void webViewExpReload() override {}

    // ---- Avatar ----
    void alertClickedButtonAtIndex(ui::Alert& sheet, int index) override;
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    void updateUserImageMethod();
    // The upload of `userImage`: the user's details fetched, then sent back with it (parseReturnData's work,
    // done whether or not this screen still shows when the details come).
    void saveDetail();
    // A good reply of the user's details sent back with `userImage`.
    void parseReturnData(const nlohmann::json& reply);

    // ---- Share sheet ----
    void createShareView();
    void shareBtnClicked(int tag);
    void cancelBtnClicked();
    void shareToWeChat() { shareToWeixinScene(sdk::WeChatScene::Session); }
    void shareToWXFriend() { shareToWeixinScene(sdk::WeChatScene::Timeline); }
    void shareToQQ() { shareToQQTarget(sdk::QQTarget::QQ); }
    void shareToQzone() { shareToQQTarget(sdk::QQTarget::QZone); }
    void onResp(const sdk::WeChatResponse& response) override;
    void onReq(const sdk::WeChatRequest& request) override;
    // A listed QQ result code as the "Error" alert; 0 and unlisted codes show nothing.
    static void handleSendResult(sdk::QQSendResult result);
    // The WeChat thumbnail from the JPEG bytes of the app's share picture: re-encoded at 32000 / length when
    // that is below 1, as it is otherwise.
    static ui::ImagePtr shareThumbnailFrom(const std::string& jpegBytes);
    // The shared link: our download page from the configuration.
    static std::string shareLink();

    // ---- What tests read ----
    std::shared_ptr<Myitem> rowWithTag(int tag) const;
    const std::string& versionCode() const { return versionCode_; }
    bool needForceUpdate() const { return needForceUpdate_; }
    const std::string& summary() const { return summary_; }
    const std::string& m_trackViewURL() const { return trackViewURL_; }
    const std::shared_ptr<sdk::TencentAuthorization>& QQAuth() const { return QQAuth_; }
    const std::shared_ptr<ui::Button>& signBtn() const { return signBtn_; }
    const std::shared_ptr<RemoteImageView>& iconHead() const { return iconHead_; }
    const std::shared_ptr<ui::ImageView>& serviceView() const { return serviceView_; }
    const std::shared_ptr<ui::View>& shareMaskView() const { return shareMaskView_; }
    const std::shared_ptr<ui::ImageView>& shareBtnView() const { return shareBtnView_; }
    const ui::ImagePtr& userImage() const { return userImage_; }

    // 帐号切换's step on the saved login, automatic login turned off: the road of switchAccount takes it for
    // anyone but a visitor (AccountScope::turnOffSavedAutoLogin).
    static void resetAccountPlist();

  private:
    struct RowSpec {
        const char* title;
        const char* icon;
    };

    void buildHeader();
    void buildGroups();
    std::shared_ptr<ui::ImageView> buildGroup(double top, int base, const std::vector<RowSpec>& rows,
                                              std::optional<std::size_t> skipped);
    std::shared_ptr<Myitem> addRow(ui::ImageView& group, int tag, const std::string& title,
                                   const std::string& icon, bool arrow, const std::string& rightTitle,
                                   bool isLast, double top);
    void versionAnswered(const VersionUpdateOffer& offer);
    void showVersionAlert();
    void switchAccount();
    void pushScreen(const std::string& className, bool withDelegate);
    void showTip(const std::string& text, int seconds);
    void shareToWeixinScene(sdk::WeChatScene scene);
    void shareToQQTarget(sdk::QQTarget target);

    std::shared_ptr<ui::ImageView> bannerView_;
    std::shared_ptr<ui::ScrollView> scrBK_;
    std::shared_ptr<ui::ImageView> personalView_;
    std::shared_ptr<ui::ImageView> accountView_;
    std::shared_ptr<ui::ImageView> serviceView_;
    std::shared_ptr<ui::Button> signBtn_;
    std::shared_ptr<RemoteImageView> iconHead_;
    std::string trackViewURL_;
    std::string versionCode_;
    bool needForceUpdate_ = false;
    std::string summary_;
    std::shared_ptr<sdk::TencentAuthorization> QQAuth_;
    std::shared_ptr<ui::View> shareMaskView_;
    std::shared_ptr<ui::ImageView> shareBtnView_;
    ui::ImagePtr userImage_;
};

}  // namespace lumesca
