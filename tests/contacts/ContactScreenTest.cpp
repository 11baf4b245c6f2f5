#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "account/NewOrderViewController.h"
#include "account/TipViewController.h"
#include "api/HttpConnctionManager.h"
#include "campaigns/SendSMSBlessingView.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/ContactViewController.h"
#include "contacts/ContactsScreenEntry.h"
#include "contacts/ServicePlanGateView.h"
#include "contacts/ServicePlanPopup.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/GlobalData.h"
#include "foundation/sqliteADO.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewControllerDelegate.h"
#include "support/ScopedClassRegistration.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// The contact detail, as the tab hands it its inputs.
class DetailStandIn : public ui::ViewController, public ContactsScreenEntry {
  public:
    void setContacter(std::shared_ptr<ADTIMContacter> contact) override { contacter = std::move(contact); }
    void setContacterArray(std::vector<std::shared_ptr<ADTIMContacter>> contacts) override {
        contacterArray = std::move(contacts);
    }
    void setClassNameArray(std::vector<std::string> names) override { classNames = std::move(names); }
    void setClassIDDic(std::map<std::string, std::string> ids) override { classIds = std::move(ids); }
    void setClassId(std::string id) override { classId = std::move(id); }

    std::shared_ptr<ADTIMContacter> contacter;
    // For the user's own row this holds one contact for each class they belong to; for another
    // person it holds that one contact alone.
    std::vector<std::shared_ptr<ADTIMContacter>> contacterArray;
    std::vector<std::string> classNames;
    // Maps the displayed class name to the class id, for example 一小二班 to n2.
    std::map<std::string, std::string> classIds;
    std::string classId;
};

// Keeps every hide and show of the tab bar in order, so a test can check both that it was hidden
// and that it came back.
class TabRootStandIn : public BaseViewControllerDelegate {
  public:
    void setTabbarHide(bool hide) override { hidden.push_back(hide); }
    std::vector<bool> hidden;
};

// Reads the base screen's back button, which the tab hides in both modes.
class ExposedTab : public ContactViewController {
  public:
    static std::string backImageOf(const ContactViewController& tab) {
        // Naming the member through the derived class passes the access check, yet the pointer
        // still applies to the base that declares it. That is why it works on a plain
        // ContactViewController that is no ExposedTab.
        constexpr auto backButton = &ExposedTab::backBtn;
        const auto& button = tab.*backButton;
        const auto image = button ? button->image(ui::ControlState::Normal) : nullptr;
        // A missing button or image gives an empty name, so a caller can compare names without a
        // null check.
        return image ? image->name() : std::string();
    }
};

class ContactScreenTest : public ContactsFixture {
  protected:
    // Gives null when the row has no cell or one of another class, so callers check the result
    // before using it.
    std::shared_ptr<ContactTableViewCell> cellAt(const ContactViewController& tab, int section, int row) {
        return std::dynamic_pointer_cast<ContactTableViewCell>(tab.tableView()->cellForRow({section, row}));
    }
    static std::string defaultsText(const char* key) { return GlobalData::getDisk(key); }
};

TEST_F(ContactScreenTest, ACallStoresTheDialledNumberBeforeTheLinkOpensAndRecordsOneRecentContact) {
    logIn("1001", "1", "李老师");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"),
                                                                  member("2001", "王", "1",
                                                                         {{"short_dn", "6601"}, {"dn", "139-0000 0001"}})}))}),
                 1);
    const auto tab = showTab();
    std::vector<std::string> numberWhenOpened;
    // The rule runs when the tab asks whether the link can open. Reading the stored number at that
    // moment proves it was written earlier; a check after the tap could not show the order.
    os::URLOpener::shared().setCanOpenRule([&numberWhenOpened](std::string_view url) {
        numberWhenOpened.push_back(GlobalData::getDisk("KEY_CALL_PHONENUMBER") + " " + std::string(url));
        return true;
    });

    const auto row = cellAt(*tab, 1, 0);
    ASSERT_TRUE(row);
    // Both numbers are present, and type "S" selects the short one, 6601, over the long one.
    ASSERT_EQ(row->contact()->m_phoneType, "S");
    ASSERT_TRUE(driver.tap(row->m_telBtn()));
    // The second tap opens the link again but must not add a second history entry for the same
    // contact.
    ASSERT_TRUE(driver.tap(row->m_telBtn()));

    EXPECT_EQ(os::URLOpener::shared().openedURLs(), (std::vector<std::string>{"tel://6601", "tel://6601"}));
    ASSERT_FALSE(numberWhenOpened.empty());
    EXPECT_EQ(numberWhenOpened.front(), "6601 tel://6601");
    EXPECT_EQ(defaultsText("KEY_CALL_ID"), "1034_2001");
    EXPECT_EQ(defaultsText("KEY_CALL_TYPE"), "1");
    EXPECT_EQ(tab->phoneNum, "6601");
    EXPECT_EQ(sqliteADO::queryAllHistoryContacts().size(), 1u);

    // The long number: blanks and hyphens between digits go; the frame's call watcher reports the call.
    row->contact()->m_phoneType = "L";
    // Type "L" now selects the long number: "139-0000 0001" loses its hyphen and blank and becomes
    // 13900000001.
    tab->onTelBtnClicKed(row->contact());
    EXPECT_EQ(os::URLOpener::shared().openedURLs().back(), "tel://13900000001");
    EXPECT_EQ(defaultsText("KEY_CALL_PHONENUMBER"), "13900000001");
    // The request is given no contact, so the sender has to come from what the call stored:
    // KEY_CALL_ID holds 1034_2001 and the gateway receives 2001.
    HttpConnctionManager::sharedInstance().makeCallTrusted_failedBolck([](const Json&) {},
                                                                      [](const ApiOperationPtr&, const ApiError&) {});
    ASSERT_TRUE(waitForGatewayCalls("callTrust", 1));
    EXPECT_EQ(servers.gateway.lastCall("callTrust")->field("senduserid"), "2001");
}

TEST_F(ContactScreenTest, ANumberThatIsNotAPhoneNumberIsNotDialled) {
    logIn("1001", "1", "李老师");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2")}))}));
    const auto tab = showTab();
    for (const char* number : {"6601;reboot", "abc", "12+34", "", "tel://1"}) {
        SCOPED_TRACE(number);
        auto contact = std::make_shared<ADTIMContacter>();
        // Every round uses the same id. The ten attempts, a call and an SMS for each of five
        // numbers, therefore leave a single history entry, although nothing was dialled.
        contact->m_strId = "1034_2001";
        contact->m_strType = "1";
        contact->m_strName = "王";
        contact->m_phoneType = "L";
        contact->m_strDn = number;
        tab->onTelBtnClicKed(contact);
        tab->onSmsBtnClicKed(contact);
    }
    EXPECT_TRUE(os::URLOpener::shared().openedURLs().empty());
    EXPECT_EQ(sqliteADO::queryAllHistoryContacts().size(), 1u) << "still recorded, once";
}

TEST_F(ContactScreenTest, AVisitorMeetsTheGateAndNoContactRequestGoesOut) {
    logIn("1001", "3");
    // The visitor flag has to be stored before showTab, because it makes the tab raise the gate
    // instead of requesting the class lists.
    os::UserDefaults::standard()->setObject("isVisitor", "1");
    answerOnGateway("isOtherNet", {{"result", "1"}, {"is_other_net", -1}});
    const auto tab = showTab();
    ASSERT_TRUE(tab->bgView());
    EXPECT_TRUE(driver.findByText(ServicePlanGateView::kTitleLine));
    EXPECT_FALSE(tab->tableView()->numberOfSections() > 1);

    ASSERT_TRUE(driver.tap(tab->bgView()->orderLabel()));
    // The next screen depends on the isOtherNet answer, so it comes some time after the tap. Here
    // -1 leads to the tip screen; the next test answers 0 and gets the order screen.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != tab; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<TipViewController>(navigation->topViewController()));
    EXPECT_EQ(servers.gateway.lastCall("isOtherNet")->field("phone"), "13800000000");
    EXPECT_EQ(gatewayCalls("grouplistnew"), 0u);
}

TEST_F(ContactScreenTest, ASelfRegisteredUserOnTheCarrierGoesToTheSelfServiceOpening) {
    logIn("1001", "3");
    // Raises the same gate without the visitor flag being set.
    os::UserDefaults::standard()->setObject("KEY_ORGIN", "1");
    answerOnGateway("isOtherNet", {{"result", "1"}, {"is_other_net", 0}});
    const auto tab = showTab();
    ASSERT_TRUE(driver.tap(tab->bgView()->orderLabel()));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != tab; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<NewOrderViewController>(navigation->topViewController()));

    // Brings the tab with its gate back to the top, so that its second label can be tapped.
    navigation->popViewController(false);
    runPending();
    ASSERT_TRUE(driver.tap(tab->bgView()->explanationLabel()));
    const auto popup = driver.find<ServicePlanPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->webView()->request()->url, servers.webPages.url(ServicePlanPopup::kPagePath));
    ASSERT_TRUE(driver.tap(popup->closeButton()));
    EXPECT_FALSE(driver.find<ServicePlanPopup>());
}

TEST_F(ContactScreenTest, BackModeRunsToTheBottomWithoutTheSideMenuAvatar) {
    logIn("1001", "1");
    const double height = ui::Screen::main().height();
    const auto tabMode = showTab();
    EXPECT_FALSE(tabMode->needBack);
    // In tab mode the table ends 50 points above the bottom of the screen; in back mode it uses
    // the full height.
    EXPECT_EQ(tabMode->tableView()->frame().maxY(), height - 50);

    const auto backMode = showTab(true);
    EXPECT_TRUE(backMode->needBack);
    EXPECT_EQ(backMode->tableView()->frame().maxY(), height);
    EXPECT_EQ(ExposedTab::backImageOf(*tabMode), "user_person");
    EXPECT_NE(ExposedTab::backImageOf(*backMode), "user_person");
}

TEST_F(ContactScreenTest, TheBarShowsTheMoreButtonAloneAtItsRightEnd) {
    logIn("1001", "1");
    const double width = ui::Screen::main().width();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back mode" : "tab mode");
        const auto tab = showTab(back);
        std::vector<std::string> rightButtons;
        for (const auto& view : driver.visibleViews()) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(view);
            // Frames are relative to the parent view, so the bounds are converted to window
            // coordinates before being compared with the bar height. Views that are not buttons
            // get an empty rectangle and are skipped below.
            const ui::Rect shown = button ? view->convertRect(view->bounds(), nullptr) : ui::Rect{};
            if (button && shown.y() < SpeRefreshAndLoadViewController::kNavigationBarHeight &&
                shown.maxX() > width / 2) {
                rightButtons.push_back(button->currentTitle());
            }
        }
        EXPECT_EQ(rightButtons, std::vector<std::string>{"更多"}) << driver.dump();
        // Removes this tab before the next round, so its buttons are not collected along with
        // those of the other mode.
        navigation->popViewController(false);
        runPending();
    }
}

TEST_F(ContactScreenTest, OwnRowsAreMatchedByUserIdNotByName) {
    logIn("1001", "1", "李老师");
    // User 1009 has the same name as the logged-in 1001. Matching by name would put three contacts
    // into the detail's array instead of two.
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2")})),
                              classEntry(2, "二班", Json::array({member("1001", "李老师", "2"),
                                                                  member("1009", "李老师", "2")}))}));
    std::shared_ptr<DetailStandIn> detail;
    ScopedClassRegistration registration("ContactDetailViewController", [&detail] {
        detail = ui::make<DetailStandIn>();
        return detail;
    });
    const auto tab = showTab();
    ASSERT_TRUE(tab->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->classId, "n1");
    EXPECT_EQ(detail->classNames, (std::vector<std::string>{"一小一班", "一小二班"}));
    ASSERT_EQ(detail->contacterArray.size(), 2u);
    for (const auto& own : detail->contacterArray) {
        EXPECT_EQ(own->m_strId, "1034_1001");
    }
    EXPECT_EQ(detail->classIds.at("一小二班"), "n2");

    // Another person opens alone.
    navigation->popViewController(false);
    runPending();
    // Shows the second class, where row 1 is the namesake 1009. The tap makes a new detail that
    // replaces the first; a stale one would still hold two contacts and fail the size check.
    ASSERT_TRUE(driver.tap(tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 1)));
    ASSERT_TRUE(tab->tableView()->tapRow({0, 1}));
    ASSERT_EQ(detail->contacterArray.size(), 1u);
    EXPECT_EQ(detail->contacterArray[0]->m_strId, "1034_1009");
    EXPECT_TRUE(detail->classNames.empty());
}

TEST_F(ContactScreenTest, AnAcceptedInvitationRefreshesTheTables) {
    logIn("1001", "1", "李老师");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"), member("2001", "王", "1")}))}));
    const auto tab = showTab();
    // Lets the tab's first list request arrive before the calls are counted. Otherwise it could
    // land later and be mistaken for the refresh after the invitation.
    ASSERT_TRUE(waitForGatewayCalls("grouplistnew", 1));
    answerOnGateway("inviteMsg", {{"result", "1"}});
    // Only brings up the question. The invitation goes out once 确认 is tapped, and its success then
    // causes one more list request.
    tab->onInviteClicked(firstParentOf(*tab));
    ASSERT_TRUE(driver.findByText("是否邀请王使用Lumesca客户端?"));
    const std::size_t before = gatewayCalls("grouplistnew");
    ASSERT_TRUE(driver.tapText("确认"));
    ASSERT_TRUE(waitForGatewayCalls("inviteMsg", 1));
    ASSERT_TRUE(waitForGatewayCalls("grouplistnew", before + 1));
    EXPECT_EQ(servers.gateway.lastCall("inviteMsg")->field("userid"), "2001");
}

TEST_F(ContactScreenTest, AGreetingGoesToTheRememberedContactAndMarksIt) {
    logIn("1001", "1", "张三");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "张三", "2"),
                                                                  member("2001", "王", "1", {{"login_type", "0"}})}))}));
    answerOnGateway("sendSmsToContacts", {{"result", "1"}, {"number", 2}});
    answerOnGateway("getActivityTimeNew", {{"result", "1"}, {"type", "1"}});
    auto tabRoot = std::make_shared<TabRootStandIn>();
    const auto tab = showTab();
    tab->m_delegate = tabRoot;
    const auto row = cellAt(*tab, 1, 0);
    ASSERT_TRUE(row);
    // Holds the contact itself, not the cell, because the cell may show someone else after the
    // reload further down.
    const auto greeted = row->contact();
    tab->onNewYearClicked(*row);
    // Moves the clock past the slide, so the panel is in place before its text and button are
    // used.
    advance(SendSMSBlessingView::kSlideSeconds);
    EXPECT_EQ(tabRoot->hidden, std::vector<bool>{true});
    // The greeting is built from the sender's name: 张三 becomes 张三老师. The same text must later
    // arrive at the gateway as the content.
    EXPECT_TRUE(driver.findByText("新年好,张三老师向您拜年啦!"));

    // The row goes to someone else before the answer comes: the contact still gets the mark.
    tab->tableView()->reloadData();
    ASSERT_TRUE(driver.tapText("发送祝福"));
    // The mark is set only when the gateway answers, so waiting for it also makes sure that the
    // request can be read below.
    ASSERT_TRUE(waitUntil([&] { return greeted->m_isBn; }));
    const auto sent = servers.gateway.lastCall("sendSmsToContacts");
    EXPECT_EQ(sent->field("receiverid"), "2001");
    EXPECT_EQ(sent->field("isaliver"), "1");
    EXPECT_EQ(sent->field("type"), "1");
    EXPECT_EQ(sent->field("content"), "新年好,张三老师向您拜年啦!");
    // After sending, the tab bar is shown again and the panel is gone from the view.
    EXPECT_EQ(tabRoot->hidden.back(), false);
    EXPECT_FALSE(tab->view()->viewWithTag(ContactViewController::kGreetingPanelTag));
    EXPECT_TRUE(waitForGatewayCalls("getActivityTimeNew", 1));
}

TEST_F(ContactScreenTest, AGreetingForAnIdWithoutUnderscoreSendsNothing) {
    logIn("1001", "1", "张三");
    const auto tab = showTab();
    auto cell = ui::make<ContactTableViewCell>();
    auto odd = std::make_shared<ADTIMContacter>();
    // Without an underscore there is no user id to split off. The panel still opens and its button
    // can be tapped, but no request may follow.
    odd->m_strId = "10342001";
    cell->setContact(odd);
    tab->onNewYearClicked(*cell);
    ASSERT_TRUE(driver.tapText("发送祝福"));
    // Runs the work still queued, so that a request, if one had been started, would show up in the
    // count.
    runPending();
    EXPECT_EQ(gatewayCalls("sendSmsToContacts"), 0u);
}

TEST_F(ContactScreenTest, RecentContactsModeListsTheRecordedContactsAndOpensTheTappedOne) {
    logIn("1001", "1", "李老师");
    storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2"), member("2001", "王", "1")}))}));
    std::shared_ptr<DetailStandIn> detail;
    ScopedClassRegistration registration("ContactDetailViewController", [&detail] {
        detail = ui::make<DetailStandIn>();
        return detail;
    });
    const auto tab = showTab();
    ASSERT_TRUE(sqliteADO::insertHistoryContactWith(*firstParentOf(*tab)));
    // Switches the table from the classes to the history, where the one recorded contact fills row
    // 0.
    tab->refreshHistoryContactTableView();
    ASSERT_EQ(tab->tableView()->numberOfRows(0), 1);
    ASSERT_TRUE(tab->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contacter->m_strId, "1034_2001");

    // The greeting campaign marks the greeted members of the class list.
    os::UserDefaults::standard()->setObject("type", "1");
    // The answer gives the user id as the number 2001, while the contact carries the text
    // 1034_2001; the two still have to match.
    answerOnGateway("getBnList", {{"result", "1"}, {"list", Json::array({{{"userid", 2001}}})}});
    tab->refreshClassTableView();
    // Looks the parent up anew on each try, since the refresh may replace the contact objects, and
    // allows for there being none for a moment.
    ASSERT_TRUE(waitUntil([&] { const auto parent = firstParentOf(*tab); return parent && parent->m_isBn; }));
    // The teacher is not in the answered list. Checked after the parent's mark has appeared, so
    // the answer is known to have been applied.
    EXPECT_FALSE(firstTeacherOf(*tab)->m_isBn);
}

}  // namespace
}  // namespace lumesca::test
