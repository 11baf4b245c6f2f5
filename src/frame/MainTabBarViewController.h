#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "frame/MainTabBarViewControllerDelegate.h"
#include "frame/TabbarButtonsBGView.h"
#include "platform/ui/TabBarController.h"
#include "screens/BaseViewControllerDelegate.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/LeftAlignAlertView.h"

namespace ui {
class View;
}

namespace lumesca {

// The tab root the user lives in after a login: five tabs (home, messages, calls, teaching or learning,
// mine) chosen by the stored role, under the app's own tab bar. When its view loads it logs in to chat,
// checks for a new version, asks for the microphone and binds the push channel; on its first appearance it
// may open the class-network plan's notice or offer page, and otherwise asks the campaign manager for its
// events. When that first look finds no plan state (the class list had not come), it looks once more when
// the class list arrives, and opens a page then, on the tab root, if one is due. Main thread only.
class MainTabBarViewController : public ui::TabBarController,
                                 public LeftAlignAlertViewDelegate,
                                 public CommonAlertViewDelegate,
                                 public BaseViewControllerDelegate,
                                 public TabbarButtonsBGViewDelegate {
  public:
    static constexpr std::size_t kTabCount = 5;
    static constexpr double kTabBarHeight = 50;
    static constexpr int kOptionalUpdateAlertTag = 2000;
    static constexpr int kForcedUpdateAlertTag = 20001;
    static constexpr const char* kTeacherRole = "1";
    static constexpr const char* kParentRole = "3";
    static constexpr const char* kLocalNotificationInfoKey = "KEY_LOCAL_NOTI_INFO";

    ~MainTabBarViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Switches to the tab and marks its button on the custom bar.
    void selectWithIndex(std::size_t index);
    void onSelectedWithButtonIndex(std::size_t index) override;
    // Hides or shows the system tab bar and the custom one together.
    void setTabbarHide(bool hide) override;

    // Logs in to chat; the chat login ends with the account, whichever way it leaves.
    void refreshIMContactsAndConnectServer();
    void checkVersionUpdate();
    static void checkRecordPermission();
    // The class-network step of the first appearance.
    void LatticeProcess();
    // With a reminder: cancels it as a scheduled local notification and forgets the stored one.
    static void pushNotiInfo(const std::optional<nlohmann::json>& reminder);
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    // The tab screens' menu buttons land here and deliberately open nothing.
    void onShowSliderView() override {}
    void initData() override {}
    // Marks the selected tab's tip as seen and takes its tip view away.
    void OnTipsClicked();

    // The composers a send menu opens, pushed on the tab root's stack.
    void sendHomeworkBtnActionDelegate();
    void sendNotificationBtnActionDelegate();
    void sendCommentBtnActionDelegate();
    void sendOfficeMessageBtnActionDelegate();
    void manageModelBtnActionDelegate();

    void setM_delegate(std::weak_ptr<MainTabBarViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<MainTabBarViewControllerDelegate> m_delegate() const { return delegate_.lock(); }
    const std::shared_ptr<TabbarButtonsBGView>& m_tabbar() const { return tabbar_; }
    const std::string& m_trackViewURL() const { return trackViewURL_; }
    bool m_isShowLattice() const { return isShowLattice_; }
    bool isCheckedLattice() const { return isCheckedLattice_; }
    std::vector<std::shared_ptr<ui::View>>& arrImageView() { return arrImageView_; }

  private:
    void initView() override;
    void initViewControllers();
    void bindPushChannel();
    void showVersionAlert(const std::string& contents, bool forced);
    // Pushes a class-network page made by class name and counts the notice as shown; false when the page
    // cannot be made.
    bool showLatticePage(const char* className);
    // The class-network page the plan state asks for now, or null.
    const char* latticePageDue() const;
    const char* latticePageDueForTeacher() const;
    const char* latticePageDueForParent() const;
    // Without a plan state the class list has not come yet: listen for it once.
    void awaitClassListForLattice();
    void classListArrivedForLattice();
    // The look the class list's arrival called for, taken while the tab root shows.
    void showLateLatticePageIfDue();
    void requestEventList();
    void pushComposer(const char* className, bool showRecipientList = false);

    std::shared_ptr<TabbarButtonsBGView> tabbar_;
    std::string trackViewURL_;
    std::weak_ptr<MainTabBarViewControllerDelegate> delegate_;
    bool isShowLattice_ = false;
    bool isCheckedLattice_ = false;
    bool lateLatticeCheckDue_ = false;
    // Tip views per tab; nothing fills it yet.
    std::vector<std::shared_ptr<ui::View>> arrImageView_;
};

}  // namespace lumesca
