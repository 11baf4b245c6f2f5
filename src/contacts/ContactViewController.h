#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "campaigns/SendSMSBlessingViewDelegate.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactTableViewCellDelegate.h"
#include "contacts/ContactsScreenEntry.h"
#include "foundation/SqliteDataManager.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

class ContactTableViewCell;
class SendSMSBlessingView;
class ServicePlanGateView;

// The contacts tab ("通话"): one of the user's classes at a time, its teachers first and its parents in
// first-letter groups, with a class bar to switch classes, a filter field, pull-down reload and calls from
// the rows. The lists are always built from the local contact tables; each appearance refreshes those
// tables from the server, all or nothing, and the rows show the refreshed tables at the next list load.
// Visitors and self-registered users get the service-plan gate instead.
//
// Made by the tab root in tab mode (room for the tab bar, the side-menu avatar); initWithBack(true), before
// the screen shows, turns it into a pushed screen. Main thread only.
class ContactViewController : public SpeRefreshAndLoadViewController,
                              public ContactsScreenEntry,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::SearchBarDelegate,
                              public ContactTableViewCellDelegate,
                              public CommonAlertViewDelegate,
                              public SendSMSBlessingViewDelegate {
  public:
    static constexpr const char* kTitle = "通话";
    static constexpr const char* kCellIdentifier = "pom";
    static constexpr const char* kNoContactsTip = "无法获取联系人，请您退出登录后重试";
    static constexpr const char* kSearchPlaceholder = "查找联系人";
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kInviteTitleFormat = "是否邀请{}使用Lumesca客户端?";
    static constexpr const char* kSelectIdKey = "selectID";
    static constexpr const char* kSelectNameKey = "selectStr";
    static constexpr const char* kSelectStudentCountKey = "selectStuNum";
    static constexpr const char* kUpdateUserInfoNotification = "UPDATE_USERINFO";
    static constexpr const char* kUpdateUserImageNotification = "UpdateUseImage";
    static constexpr double kClassBarHeight = 45;
    static constexpr double kSearchFieldHeight = 40;
    static constexpr double kRowHeight = 60;
    static constexpr double kLetterHeaderHeight = 20;
    static constexpr double kNoHeaderHeight = 0.01;
    static constexpr double kRefreshDelay = 0.8;
    static constexpr int kClassButtonTagBase = 200;
    static constexpr int kMenuButtonTagBase = 300;
    static constexpr int kGreetingPanelTag = 2016;

    // init: tab mode.
    ContactViewController();
    ~ContactViewController() override;
    void init() override;
    // Back mode before the screen shows: no room for the tab bar, no side-menu avatar.
    void initWithBack(bool back) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void backBtnClicked() override;

    // ---- Lists (class members from the local tables) ----
    void requestData(bool isPullDown) override;
    void configClassList();
    // Shows these members, teachers first and parents by letter; the screen keeps the list.
    void processContacts(Contacters members);
    void classBtnClicked(ui::Control& sender);
    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void refreshContacts();
    // One class entry of the class list replaces that class in the local tables: the store's own step, the
    // one a refresh takes for each class of a good reply. False, and the class stays as it was, when a write
    // fails.
    static bool saveIMContactsWith(const nlohmann::json& classEntry);
    // Visitors and self-registered users have no classes: the gate stands where the list would.
    static bool asksForClasses();
    void updateUserInfo();

    // ---- Screen: class bar, title-bar buttons, table ----
    // Rebuilds the class bar (and classNameArray) from the store.
    void initView() override;
    void moreClicked();
    void searchClicked();
    void updateUserImageMethod();
    const std::shared_ptr<ui::Button>& homeButton();
    const std::shared_ptr<ui::Button>& searchButton();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // ---- Row actions ----
    void onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) override;
    void onSmsBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) override;
    void onInviteClicked(const std::shared_ptr<ADTIMContacter>& contact) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // ---- New-Year greeting ----
    void onNewYearClicked(ContactTableViewCell& cell) override;
    void EndComment_withText(SendSMSBlessingView& view, const std::string& text) override;
    void EndByCancel() override;
    // "新年好,<name><role word>向您拜年啦!"
    static std::string greetingText();

    // ---- Service-plan gate ----
    void tipLabel1Tap();
    void tipLabel2Tap();
    void btnClicked();

    // ---- Other list modes, class menu, group-creation answer ----
    void refreshAllContactTableView();
    void refreshHistoryContactTableView();
    void refreshClassTableView();
    void selectBtnClicked(ui::Control& sender);
    void moreBtnClicked(ui::Control& sender);
    void CreateMoreView();
    void classBtnClick(ui::Control& sender);
    void arrowBtnClciked(ui::Control& sender);
    void CreateGroupSucceed_GroupName(const std::string& groupId, const std::string& groupName);

    // ---- State ----
    Groups m_arrGroup;
    std::int64_t m_currentIndex = 0;
    // The members listed in mode 0; the teacher and parent lists hold places in it.
    Contacters m_shownContacts;
    MemberPlaces m_arrTeacherContacts;
    std::vector<MemberPlaces> m_arrParentContacts;
    bool m_isShowTeacher = true;
    bool m_isShowParent = true;
    std::int32_t m_currentDataType = 0;
    std::vector<std::string> classNameArray;
    bool needRefresh = false;
    std::vector<std::string> m_arrIndexTitle;
    bool needBack = false;
    std::string phoneNum;
    std::shared_ptr<ADTIMContacter> m_inviter;
    std::int64_t moreBtnClick = 0;
    bool m_isTeacher = false;
    bool m_needCreateGroup = false;
    // The recent contacts shown in mode 1.
    Contacters m_arrHistory;

    const std::shared_ptr<ui::View>& headBg() const { return headBg_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ServicePlanGateView>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::View>& moreView() const { return moreView_; }
    // The contact whose greeting is being written.
    const std::shared_ptr<ADTIMContacter>& bnContact() const { return bnContact_; }

  protected:
    // For a screen that keeps the tab's behaviour but skips its set-up (class bar, filter field): the
    // options of its own table.
    explicit ContactViewController(Options options);
    void openDetail(const std::shared_ptr<ADTIMContacter>& contact, bool inLetterGroup);

  private:
    ui::Rect tableFrameFor(bool back) const;
    // A screen another subsystem registers by name, pushed when it is there.
    void pushScreenNamed(const char* className);
    std::shared_ptr<ADTIMGroup> currentGroup() const;
    // Shows the class at m_currentIndex (the first when that one is gone) and stores its keys.
    void showCurrentClass();
    // Shows the class's members that match the search field's text.
    void showMembersMatchingSearch(const ADTIMGroup& group);
    void storeSelectedClass(const ADTIMGroup& group, bool withStudentCount = true);
    void markClassButtons(std::int64_t selectedIndex);
    void showTip(const std::string& text, int seconds);
    // Leading sections (invitation and students rows) before the teachers, 0 to 2.
    int leadingSectionCount() const;
    std::shared_ptr<ADTIMContacter> contactAt(const ui::IndexPath& indexPath) const;
    // Marks greeted members (campaign type 1) from "getBnList", then runs `next`.
    void markGreeted(Contacters members, std::function<void()> next);
    void inviteConfirmed();
    void greetingSent(const nlohmann::json& reply);
    void removeGreetingPanel();
    void setTabBarHidden(bool hidden);

    std::shared_ptr<ui::View> headBg_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::Button> homeButton_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ServicePlanGateView> bgView_;
    // The class list showed no classes while they were on their way: their failure is told then.
    bool waitingForClasses_ = false;
    std::shared_ptr<ui::View> moreView_;
    std::shared_ptr<ADTIMContacter> bnContact_;
    std::weak_ptr<SendSMSBlessingView> greetingPanel_;
};

}  // namespace lumesca
