#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "campaigns/CheckPhoneNumDelegate.h"
#include "campaigns/YaoHongBaoDelegate.h"
#include "campaigns/YaoyiyaoResulDelegate.h"
#include "campaigns/YaoyiyaoSucViewDelegate.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Image.h"
#include "screens/BaseViewController.h"

namespace os {
class Timer;
}

namespace lumesca {

class CheckPhoneNumView;
class YaoHongBaoView;
class YaoyiyaoResultVIew;
class YaoyiyaoSucView;

// "摇红包活动": the page where a user shakes the phone for a red envelope. It shows one content view at a
// time: the phone check when a teacher must first verify a number, else the shake view, and after a draw
// the prize or no-prize view. A shake asks the server for a draw; the result shows once both the reply is
// in and the gesture is over (a cancelled gesture counts as over, so a spent draw always shows). One draw
// is outstanding at a time; an expired session or a reply that never comes frees the page for the next
// shake. A prize can be shared to WeChat moments as a screenshot, which the server rewards once with an
// extra shake. Main thread only.
class MainHongbaoViewController : public BaseViewController,
                                  public CheckPhoneNumDelegate,
                                  public YaoHongBaoDelegate,
                                  public YaoyiyaoResulDelegate,
                                  public YaoyiyaoSucViewDelegate,
                                  public sdk::WeChatDelegate {
  public:
    static constexpr const char* kTitle = "摇红包活动";
    static constexpr const char* kPhoneCheckTitle = "身份验证";
    static constexpr const char* kWaitingTip = "正在等待获取摇红包的结果，请稍后再试";
    static constexpr const char* kNoShakesLeft = "今天摇红包的次数已用完";
    static constexpr const char* kDrawFailed = "请求失败，请稍后再试";
    static constexpr const char* kShareRewarded = "分享成功，您获得1次摇红包的机会";
    static constexpr const char* kShared = "分享成功";
    static constexpr const char* kShareFailed = "分享活动失败，请稍后再试";
    static constexpr const char* kPageBasePath = "/Tarnwell/ucenter/appsyllabus";

    MainHongbaoViewController();
    ~MainHongbaoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }

    // The content to show, chosen afresh: the phone check or the shake view.
    std::shared_ptr<ui::View> viewHongbao();

    void motionBegan(ui::MotionType motion) override;
    void motionEnded(ui::MotionType motion) override;
    void motionCancelled(ui::MotionType motion) override;
    void ShowYaohongbaoResult();

    void CheckPhoneNumOk() override;
    void ShowDetail() override;
    void ShowMyHongbao() override;
    void CloseResult() override;

    // The share to WeChat moments (the navigation bar's right button, shown with a prize).
    void shareClicked();
    void settingBtnClicked() override { shareClicked(); }
    void onResp(const sdk::WeChatResponse& response) override;
    void onReq(const sdk::WeChatRequest& request) override;
    void shareToClass(const std::string& classId);
    // The page as it shows, below the navigation bar.
    ui::ImagePtr screenImage();

    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHide(const os::Notification& notification) override;
    void changeViewOrigin(bool up);

    // "<terminal host>/Tarnwell/ucenter/appsyllabus".
    static std::string pageBase();

    const std::shared_ptr<ui::View>& currentContent() const { return viewHongbao_; }
    const std::shared_ptr<CheckPhoneNumView>& chekPhoneNum() const { return chekPhoneNum_; }
    const std::shared_ptr<YaoHongBaoView>& yaoHongbao() const { return yaoHongbao_; }
    const std::shared_ptr<YaoyiyaoSucView>& resultViewSuc() const { return resultViewSuc_; }
    const std::shared_ptr<YaoyiyaoResultVIew>& resultViewFailed() const { return resultViewFailed_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return m_rightBtn; }
    bool isShaking() const { return isShaking_; }
    std::int64_t nLotteryNum() const { return nLotteryNum_; }
    std::int64_t nWinPrice() const { return nWinPrice_; }
    std::int64_t nWinType() const { return nWinType_; }
    bool isUp() const { return isUp_; }

  private:
    // The content the stored phone check calls for, in place of the one shown.
    void showCheckedContent();
    ui::Rect contentFrame() const;
    const std::shared_ptr<YaoHongBaoView>& makeShakeView();
    void showContent(const std::shared_ptr<ui::View>& content);
    void showTip(const std::string& text);
    // Sends the draw; its reply is taken in unless a later draw has started since.
    void draw();
    void takeDrawReply(std::uint64_t drawNumber, const nlohmann::json& reply);
    void endDraw(std::uint64_t drawNumber);
    // The draw's outcome shows once both the reply and the end of the gesture are in.
    void gestureOver();
    void getKeyboardInfo(const os::Notification& notification);

    std::shared_ptr<ui::View> viewHongbao_;
    std::shared_ptr<CheckPhoneNumView> chekPhoneNum_;
    std::shared_ptr<YaoHongBaoView> yaoHongbao_;
    std::shared_ptr<YaoyiyaoSucView> resultViewSuc_;
    std::shared_ptr<YaoyiyaoResultVIew> resultViewFailed_;
    bool isShaking_ = false;
    bool bMotionFinish_ = false;
    bool bGetResult_ = false;
    std::int64_t nLotteryNum_ = 0;
    std::int64_t nWinPrice_ = 0;
    std::int64_t nWinType_ = 0;
    bool isUp_ = false;
    std::optional<double> keyboardHeight_;
    double keyboardDuration_ = 0;
    std::uint64_t drawNumber_ = 0;
    // Frees the page when a draw has had no answer within the client's request time-out.
    std::shared_ptr<os::Timer> drawWatchdog_;
    // A screenshot went to WeChat from this page and its answer has not come back yet.
    bool momentsShareOut_ = false;
};

}  // namespace lumesca
