#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/SliderTableViewCell.h"
#include "frame/sideslipViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewProtocols.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace os {
struct Notification;
}

namespace ui {
class Button;
class Control;
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

class ClassIconImageView;
class RoleButton;
class SliderButton;

// The menu behind the side-menu container's main view: avatar, nickname, role badge, the rows (my bag,
// class network when available, switch account, change password, version update, exit) and the settings,
// feedback and about buttons, in white on a clear background. It decides nothing: rows, buttons and the
// avatar go to the delegate. Only the role badge (refused to visitors and self-registered users) and the
// sign-in button act on their own. Main thread only.
class SideslipView : public ui::ImageView,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public CommonAlertViewDelegate {
  public:
    static constexpr double kRowHeight = 48;
    static constexpr const char* kClassNetworkRowName = "Lattice";
    static constexpr const char* kUploadAvatarSuccessNotification = "NotiUploadAvatarSuccess";
    static constexpr const char* kHomeworkSuccessNotification = "NotiHomeworkSuccess";
    static constexpr const char* kSignInNotification = "EVENT_SIGNIN_NOTIFICATION";
    static constexpr const char* kRemoveSignInNotification = "EVENT_REMOVESIGNIN_NOTIFICATION";
    static constexpr const char* kNotForVisitorsText = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";
    static constexpr const char* kNotForRegisteredText = "本功能仅限Lumesca用户使用";

    explicit SideslipView(ui::Rect frame = {});
    ~SideslipView() override;
    void init() override;

    // Whether the class-network row belongs in the menu for the user logged in now.
    static bool hasClassNetworkRow();

    // ---- Table ----
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // ---- Passed on to the delegate ----
    void changeImageBtnAction(ui::Control& button);
    void settingBtnAction(ui::Control& button);
    void imageExViewDidOk(const std::shared_ptr<ui::Object>& object);
    void logoutBtnClicked();
    void setBtnClicked();
    void roleClicked(ui::Control& badge);

    // The avatar anew from the current user's record.
    void modifyUserImage();

    void setDelegate(std::weak_ptr<sideslipViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<sideslipViewDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<ClassIconImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Button>& changeImageBtn();
    const std::shared_ptr<ui::Label>& userNickName() const { return userNickName_; }
    const std::shared_ptr<RoleButton>& roleButton() const { return roleButton_; }
    // Made at the first sign-in notice; null before.
    const std::shared_ptr<ui::Button>& signInButton() const { return signInButton_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<SliderRow>& m_arrSliderType() const { return rows_; }
    const std::shared_ptr<SliderButton>& settingBtn();
    const std::shared_ptr<SliderButton>& feedBackBtn();
    const std::shared_ptr<SliderButton>& aboutBtn();

  private:
    static constexpr double kAvatarSide = 65;
    static constexpr double kBottomButtonGap = 20;

    void observeNotifications();
    void buildAvatar();
    void buildNickName();
    void buildRoleButton();
    void buildTable();
    void buildBottomButtons();
    void buildRows();
    std::shared_ptr<SliderButton> makeBottomButton(ui::Rect frame, const char* image, const char* title,
                                                   int tag);

    void uploadAvatarSuccess(const os::Notification& notification);
    void homeworkCome(const os::Notification& notification);
    void signInNotification(const os::Notification& notification);
    void showRoleRefusal(const std::string& text);
    // Today's sign-in, so that the daily prompt does not come back today.
    static void recordSignIn();

    std::weak_ptr<sideslipViewDelegate> delegate_;
    std::shared_ptr<ClassIconImageView> avatarImageView_;
    std::shared_ptr<ui::Button> changeImageBtn_;
    std::shared_ptr<ui::Label> userNickName_;
    std::shared_ptr<RoleButton> roleButton_;
    std::shared_ptr<ui::Button> signInButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<SliderRow> rows_;
    std::shared_ptr<SliderButton> settingBtn_;
    std::shared_ptr<SliderButton> feedBackBtn_;
    std::shared_ptr<SliderButton> aboutBtn_;
};

}  // namespace lumesca
