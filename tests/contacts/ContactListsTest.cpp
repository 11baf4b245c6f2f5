/*
 * Checks the contact tab's list: how members are grouped and filtered, how the class bar switches
 * classes, and when data from the server may change what is shown. Classes reach the tab by two
 * ways, the local tables that the tests fill and the grouplistnew reply of the fake gateway. Rows
 * already on show stay as they are when a refresh lands, and a pull-down then regroups them from
 * the tables. Tests on timing hold replies behind gates and watch a stored flag to learn that a
 * refresh was taken in. The outcome is mostly compared as one string, the teachers after T and
 * then the letter groups.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContactsFixture.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "support/ReplyFence.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class ContactListsTest : public ContactsFixture {
  protected:
    // The base sets up first. The login has to come before a test opens the tab, and its id
    // matches the entry from me(), which makes the viewer a teacher in the classes stored below.
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
    }

    static Json me() { return member("1001", "李老师", "2"); }

    std::string selected(const char* key) const {
        return os::UserDefaults::standard()->stringForKey(key).value_or("<none>");
    }
    // Buttons are found by tag, the base plus the class's place. A missing button also gives
    // false, so a false result does not prove that the button is there.
    static bool classButtonSelected(const ContactViewController& tab, int index) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(
            tab.headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + index));
        return button && button->isSelected();
    }
    // Runs the pending work too, so the list is already regrouped when this returns.
    void pullDown(const ContactViewController& tab) {
        tab.tableView()->_header()->beginRefreshing();
        runPending();
    }
};

TEST_F(ContactListsTest, GroupsTeachersAndParentLettersAndFiltersOnLowerCasedText) {
    // The teachers' section stays even when empty, as a bare T, while letter groups without a
    // match vanish. The filter applies to teachers as well: Zh leaves only 张三, whose pinyin it
    // matches once lower-cased.
    struct Case {
        const char* what;
        Json members;
        const char* filter;
        const char* sections;
    };
    const std::vector<Case> cases{
        {"teachers, then letter groups in store order, other initials last",
         Json::array({me(), member("1002", "刘老师", "2"), member("2001", "王", "1"), member("2002", "李", "1"),
                      member("2003", "Anna", "1")}),
         "", "T:李老师,刘老师|L:李|W:王|#:Anna"},
        {"a member of another type is a teacher", Json::array({me(), member("3001", "赵", "3")}), "",
         "T:李老师,赵"},
        {"no parents: the teachers alone", Json::array({me()}), "", "T:李老师"},
        {"the pinyin matches the lower-cased text",
         Json::array({me(), member("2001", "张三", "1"), member("2002", "王五", "1")}), "Zh", "T:|Z:张三"},
        {"the name matches literally", Json::array({me(), member("2001", "张三", "1"), member("2002", "王五", "1")}),
         "王", "T:|W:王五"},
        {"nothing matches", Json::array({me(), member("2001", "张三", "1")}), "q", "T:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeClasses(Json::array({classEntry(1, "一班", c.members)}));
        const auto tab = showTab();
        ASSERT_TRUE(tab);
        if (*c.filter) {
            driver.type(tab->searchBar(), c.filter);
        }
        EXPECT_EQ(sectionsOf(*tab), c.sections);
        navigation->popViewController(false);
        runPending();
    }
}

// The sections name members by their place in the grouped list, so an empty entry must not shift the
// places of the members after it.
TEST(ContactGroupingTest, SectionsNameEachMemberByItsPlaceInTheList) {
    const auto contact = [](const char* type, char initial) {
        auto member = std::make_shared<ADTIMContacter>();
        member->m_strType = type;
        member->m_firstChar = initial;
        return member;
    };
    // Place 1 is empty and skipped but still counted, so the last member keeps place 6. Type 01
    // groups with the parents just as 1 does, and type 3 joins the teachers.
    const Contacters members{contact("2", '#'), nullptr, contact("1", 'z'), contact("1", '#'), contact("1", 'a'),
                             contact("01", 'z'), contact("3", 'a')};
    const ContactSections sections = ContactGrouping::group(members);
    EXPECT_EQ(sections.teachers, (MemberPlaces{0, 6}));
    // The groups run a, z and then #, although z comes first in the input. Within z the places 2
    // and 5 keep the order of the list.
    EXPECT_EQ(sections.parentGroups, (std::vector<MemberPlaces>{{4}, {2, 5}, {3}}));
}

TEST_F(ContactListsTest, ClearingTheFilterShowsTheWholeClassAgain) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "张三", "1"),
                                                                  member("2002", "王五", "1")}))}));
    const auto tab = showTab();
    driver.type(tab->searchBar(), "zh");
    ASSERT_EQ(sectionsOf(*tab), "T:|Z:张三");
    tab->searchBar()->setText("");
    // The field is emptied and the change reported by hand, so the tab sees the field and the text
    // it is passed agree.
    tab->textDidChange(*tab->searchBar(), "");
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|W:王五|Z:张三");
}

// Whatever regroups the list, it shows what the search field says: a teacher reading "李" in the field
// never calls someone else from the rows under it.
TEST_F(ContactListsTest, EveryRegroupingShowsOnlyWhatTheSearchFieldSays) {
    storeClasses(Json::array(
        {classEntry(1, "一班", Json::array({me(), member("2001", "王五", "1"), member("2002", "李四", "1")})),
         classEntry(2, "二班",
                    Json::array({me(), member("2003", "张三", "1"), member("2004", "李明", "1")}))}));
    const auto tab = showTab();
    driver.type(tab->searchBar(), "李");
    // The filter keeps 李老师 too, so each expectation below shows the teacher next to the one parent
    // that matches.
    ASSERT_EQ(sectionsOf(*tab), "T:李老师|L:李四");

    pullDown(*tab);
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|L:李四") << "the pull-down";

    ASSERT_TRUE(driver.tap(tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 1)));
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|L:李明") << "the class switch";

    // Deletes the only character in the field. The pull-down then has to read the field as it is
    // now and not reuse the filter it applied before.
    tab->searchBar()->deleteBackward();
    pullDown(*tab);
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|L:李明|Z:张三") << "an emptied field shows the whole class";
}

TEST_F(ContactListsTest, ClassBarSwitchesClassesStoresTheKeysAndKeepsTheClassOverAPullDown) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1")})),
                              classEntry(2, "二班", Json::array({me(), member("2002", "李", "1")})),
                              classEntry(3, "三班", Json::array({me(), member("2003", "张", "1")}))}));
    const auto tab = showTab();
    ASSERT_EQ(tab->classNameArray, (std::vector<std::string>{"一小一班", "一小二班", "一小三班"}));
    EXPECT_EQ(selected(ContactViewController::kSelectIdKey), "n1");
    ASSERT_TRUE(tab->scrollView());  // three classes scroll sideways
    // Each button takes half a screen, so three make one and a half. The offset of half a screen
    // set below is the furthest the bar scrolls, and it brings the third button into view for the
    // tap.
    EXPECT_EQ(tab->scrollView()->contentSize().width, 1.5 * ui::Screen::main().width());
    tab->scrollView()->setContentOffset({ui::Screen::main().width() / 2, 0});

    ASSERT_TRUE(driver.tap(tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 2)));
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|Z:张");
    EXPECT_EQ(selected(ContactViewController::kSelectIdKey), "n3");
    EXPECT_EQ(selected(ContactViewController::kSelectNameKey), "一小三班");
    EXPECT_EQ(selected(ContactViewController::kSelectStudentCountKey), "30");

    // The tables are read again here, and the choice must survive that: the third class stays
    // current and the first does not come back as the default.
    pullDown(*tab);
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|Z:张");
    EXPECT_TRUE(classButtonSelected(*tab, 2));
    EXPECT_FALSE(classButtonSelected(*tab, 0));
}

// Scrolled down one class's people, the teacher picks another class on the bar: its people show from the top
// of the list, the search field first, not where the class left was scrolled to.
TEST_F(ContactListsTest, AnotherClassPickedOnTheBarShowsItsPeopleFromTheTop) {
    const auto classOf = [](int number, const char* name) {
        Json members = Json::array({me()});
        // Thirty parents make the list longer than the screen, without which there would be
        // nothing to scroll.
        for (int n = 0; n < 30; ++n) {
            members.push_back(member(std::to_string(number * 1000 + n), std::string(name) + std::to_string(n), "1"));
        }
        return classEntry(number, name, members);
    };
    storeClasses(Json::array({classOf(1, "一班"), classOf(2, "二班")}));
    const auto tab = showTab();
    auto& table = *tab->tableView();
    // At rest the offset is minus the top inset, not 0, so that is the value the list has to
    // return to.
    const double top = -table.contentInset().top;
    table.setContentOffset({0, table.maximumContentOffset().y});
    // Guards the test itself: if the list had not moved, the last check would pass without any
    // reset.
    ASSERT_GT(table.contentOffset().y, top) << "scrolled down the class the teacher leaves";

    ASSERT_TRUE(driver.tap(tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 1)));
    runPending();
    ASSERT_EQ(selected(ContactViewController::kSelectIdKey), "n2");
    EXPECT_LE(table.contentOffset().y, top) << "the other class shows from its top";
}

TEST_F(ContactListsTest, AClassGoneFromTheServerMakesTheFirstClassCurrent) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1")})),
                              classEntry(2, "二班", Json::array({me(), member("2002", "李", "1")}))}));
    const auto tab = showTab();
    ASSERT_TRUE(driver.tap(tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase + 1)));
    ASSERT_EQ(tab->m_currentIndex, 1);

    // Index 1 no longer exists after this, so the tab must fall back to 0 and store the first
    // class's id again.
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1")}))}));
    pullDown(*tab);
    EXPECT_EQ(tab->m_currentIndex, 0);
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|W:王");
    EXPECT_EQ(selected(ContactViewController::kSelectIdKey), "n1");
    EXPECT_TRUE(classButtonSelected(*tab, 0));
}

TEST_F(ContactListsTest, TheRefreshRedrawsTheSameRowsAndThePullDownShowsTheNewTables) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1")}))}));
    // The refresh is held until the first list has loaded from the tables, however slow the machine.
    ServerReply refreshed = ServerReply::encrypted(
        groupList(Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1"),
                                                                  member("2005", "李", "1")})),
                               classEntry(2, "二班", Json::array({me()}))}),
                  1));
    refreshed.gate = std::make_shared<ReplyGate>();
    // The handler keeps a copy of the reply, but the copy shares the gate, so opening it here
    // releases the handler's reply too.
    servers.gateway.onCommand("grouplistnew", [refreshed](const ServerCall&) { return refreshed; });
    const auto tab = showTab();
    ASSERT_TRUE(waitUntil([&] { return sectionsOf(*tab) == "T:李老师|W:王"; }));
    refreshed.gate->open();
    // The flag comes with the new class list, so its turning to 1 shows that the refresh has been
    // taken in. Only then does finding the old rows mean anything.
    ASSERT_TRUE(waitUntil([] { return os::UserDefaults::standard()->integerForKey("KEY_ISOPEN_LATTICE") == 1; }));
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|W:王");
    EXPECT_EQ(tab->classNameArray.size(), 1u);

    pullDown(*tab);
    EXPECT_EQ(sectionsOf(*tab), "T:李老师|L:李|W:王");
    EXPECT_EQ(tab->classNameArray, (std::vector<std::string>{"一小一班", "一小二班"}));
}

TEST_F(ContactListsTest, AnEarlierClassListLandingLastNeverReplacesTheNewerOne) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me()}))}));
    ReplyFence replies;
    // The tab's first refresh is slow and answers what the server held then; the next one, asked when the
    // tab comes back, answers at once with the class added since.
    const auto firstIsLate = std::make_shared<ReplyGate>();
    // Counts the requests so that the first is told from the later ones: fetch_add gives the value
    // before the increase, 0 for the first. It is atomic so that it can be counted on whichever
    // thread the gateway answers.
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("grouplistnew", [firstIsLate, asked](const ServerCall&) {
        if (asked->fetch_add(1) == 0) {
            ServerReply earlier = ServerReply::encrypted(
                groupList(Json::array({classEntry(1, "一班", Json::array({me()}))}), 0));
            earlier.gate = firstIsLate;
            return earlier;
        }
        return ServerReply::encrypted(groupList(Json::array({classEntry(1, "一班", Json::array({me()})),
                                                             classEntry(2, "二班", Json::array({me()}))}),
                                                1));
    });
    const auto tab = showTab();
    // The first request must have reached the gateway before the tab asks again, or the second
    // could get the slow answer meant for the first.
    ASSERT_TRUE(waitForGatewayCalls("grouplistnew", 1));
    // Covering the tab and coming back makes it appear again, which sends the next refresh.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    navigation->popViewController(false);
    ASSERT_TRUE(
        waitUntil([] { return os::UserDefaults::standard()->integerForKey("KEY_ISOPEN_LATTICE") == 1; }));

    // Released only after the newer list has landed, which gives the order the test is about. The
    // old reply carries flag 0 and one class, so either would show if it won.
    firstIsLate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    pullDown(*tab);
    EXPECT_EQ(tab->classNameArray, (std::vector<std::string>{"一小一班", "一小二班"}));
    EXPECT_EQ(os::UserDefaults::standard()->integerForKey("KEY_ISOPEN_LATTICE"), 1);
}

TEST_F(ContactListsTest, OneClassGivesOneFullWidthButtonThatTakesNoTouches) {
    storeClasses(Json::array({classEntry(1, "一班", Json::array({me()}))}));
    const auto tab = showTab();
    const auto button = tab->headBg()->viewWithTag(ContactViewController::kClassButtonTagBase);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().width(), ui::Screen::main().width());
    // With a single class there is nothing to switch to, but the button still counts as selected.
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_TRUE(classButtonSelected(*tab, 0));
}

TEST_F(ContactListsTest, NoStoredClassShowsTheTip) {
    const auto tab = showTab();
    // Waits, because the tip is held back until the request for the classes has come to an end.
    EXPECT_TRUE(
        waitUntil([&] { return driver.findByText(ContactViewController::kNoContactsTip) != nullptr; }));
}

// The tip tells the person to log out: it is for classes that did not come, never for classes on their way.
TEST_F(ContactListsTest, TheNoContactsTipIsForAFailureNotForTheWait) {
    struct Case {
        const char* what;
        // A function and not a ready reply, so that each request builds its own and then gets the
        // gate of its case.
        std::function<ServerReply()> answer;
        bool tip;
        const char* sections;
    };
    const std::vector<Case> cases{
        {"the server fails", [] { return ServerReply::httpError(500); }, true, "T:"},
        {"the server refuses",
         [] {
             return ServerReply::encrypted({{"result", "0"}});
         },
         true, "T:"},
        {"the classes come",
         [] {
             return ServerReply::encrypted(groupList(
                 Json::array({classEntry(1, "一班", Json::array({me(), member("2001", "王", "1")}))})));
         },
         false, "T:李老师|W:王"},
    };
    for (const auto& [what, answer, tip, sections] : cases) {
        SCOPED_TRACE(what);
        ReplyFence replies;
        const auto firstList = std::make_shared<ReplyGate>();
        // The init capture gives the handler its own copy of the function. A plain capture would
        // name a structured binding, which C++ did not allow before C++20.
        servers.gateway.onCommand("grouplistnew", [firstList, answer = answer](const ServerCall&) {
            auto reply = answer();
            reply.gate = firstList;
            return reply;
        });
        // Calls from earlier cases stay counted, so the wait is for one more than these.
        const auto asked = gatewayCalls("grouplistnew");
        const auto tab = showTab();
        ASSERT_TRUE(waitForGatewayCalls("grouplistnew", asked + 1));
        EXPECT_FALSE(driver.findByText(ContactViewController::kNoContactsTip))
            << "while the classes are on their way";

        firstList->open();
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(driver.findByText(ContactViewController::kNoContactsTip) != nullptr, tip);
        // With empty tables the rows fill as soon as the classes come, with no pull-down, unlike a
        // list that already shows people. After a failure only the empty teachers' section is
        // left.
        EXPECT_EQ(sectionsOf(*tab), sections);
        navigation->popViewController(false);
        runPending();
    }
}

}  // namespace
}  // namespace lumesca::test
