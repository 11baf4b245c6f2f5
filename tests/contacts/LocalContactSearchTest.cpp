/*
 * Checks the contact search over locally stored classes, the initials it groups by and the letter
 * index beside the lists. Stored members become groups of contacts, one table section for each
 * initial in use, so the position of a letter in the index usually differs from its section
 * number. Classes must be stored before a screen is opened, since the screen builds its groups
 * from them. The last test does the same for the separate contact list, whose sections are filled
 * by hand and may be empty.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "account/LoginManager.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactListViewController.h"
#include "contacts/ContactTableViewCell.h"
#include "contacts/SearchContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/GlobalData.h"
#include "foundation/sqliteADO.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class LocalContactSearchTest : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
        // The members cover the grouping cases: Chinese names sharing an initial, Latin names in
        // both cases, an empty name and one starting with a digit. Only 王芳 has a short number to
        // dial; 王强 has an empty one.
        storeClasses(Json::array({classEntry(
            1, "一班",
            Json::array({member("1001", "李老师", "2"), member("2001", "王芳", "1", {{"short_dn", "6601"}}),
                         member("2002", "amy", "1"), member("2003", "", "1"), member("2004", "Ann", "1"),
                         member("2005", "7号", "1"), member("2006", "王强", "1", {{"short_dn", ""}})}))}));
        os::URLOpener::shared().setCanOpenRule([](std::string_view url) { return url.size() > 6; });
    }
    std::shared_ptr<SearchContactViewController> openLocalSearch() {
        auto screen = ui::ClassRegistry::shared().create<SearchContactViewController>("SearchContactViewController");
        show(screen);
        return screen;
    }
    // "<header>:<name>,<name>|..."
    static std::string groupsOf(const SearchContactViewController& screen) {
        std::string text;
        for (const auto& group : screen.contactGroups) {
            text += (text.empty() ? "" : "|") + std::string(1, group.front()->m_firstChar) + ":";
            for (std::size_t i = 0; i < group.size(); ++i) {
                text += (i ? "," : "") + group[i]->m_strName;
            }
        }
        return text;
    }
};

TEST_F(LocalContactSearchTest, EveryStoredContactIsListedUnderItsInitialWithTheOthersLast) {
    const auto screen = openLocalSearch();
    EXPECT_EQ(screen->title(), "搜索");
    // The # group comes last although its character sorts before the letters. The comma right
    // after "#:" follows the contact with the empty name, who is listed too.
    EXPECT_EQ(groupsOf(*screen), "A:amy,Ann|L:李老师|W:王芳,王强|#:,7号");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 4);
    EXPECT_EQ(screen->tableView()->numberOfRows(2), 2);
}

TEST_F(LocalContactSearchTest, TheKeywordFiltersAndEndingTheEditListsEverybodyAgain) {
    const auto screen = openLocalSearch();
    ASSERT_TRUE(driver.type(screen->searchBar(), "王")) << driver.dump();
    EXPECT_EQ(groupsOf(*screen), "W:王芳,王强");
    // Ending the edit drops the filter but leaves the text in the bar, and the search button then
    // filters by 王 again without any new typing.
    screen->searchBarTextDidEndEditing(*screen->searchBar());
    EXPECT_EQ(screen->searchBar()->text(), "王");
    EXPECT_EQ(groupsOf(*screen), "A:amy,Ann|L:李老师|W:王芳,王强|#:,7号");
    screen->searchButtonClicked(*screen->searchBar());
    EXPECT_EQ(groupsOf(*screen), "W:王芳,王强");
    screen->cancelButtonClicked(*screen->searchBar());
    EXPECT_EQ(screen->keyValueStr, "");
}

TEST_F(LocalContactSearchTest, ARowOpensItsOwnContactAndIndexTitlesStayWithinTheList) {
    const auto screen = openLocalSearch();
    // Section 2 is W and row 1 its second contact, so 王强 must open. A lookup that ignored the
    // section or the row would open somebody else.
    ASSERT_TRUE(screen->tableView()->tapRow({2, 1}));
    const auto detail = std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contacter->m_strName, "王强");
    navigation->popViewController(false);
    runPending();

    // Rows and sections the list does not hold open nothing.
    screen->didSelectRow(*screen->tableView(), {2, 5});
    screen->didSelectRow(*screen->tableView(), {9, 0});
    EXPECT_EQ(navigation->topViewController(), screen);

    // The index is the letter's place in the strip, not a section: W is at 22 but its group is
    // section 2, and # at 26 is section 3. Letters without a group yield no section.
    const struct {
        const char* title;
        int index;
        std::optional<int> section;
    } titles[] = {{"A", 0, 0}, {"C", 2, std::nullopt}, {"W", 22, 2}, {"Z", 25, std::nullopt}, {"#", 26, 3}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.title);
        EXPECT_EQ(screen->sectionForSectionIndexTitle(t.title, t.index), t.section);
    }
    driver.advance(3);  // the index tips go
    ASSERT_TRUE(driver.type(screen->searchBar(), "无此人"));
    // With nothing matching there are no groups at all, and even A, which had a section before,
    // must yield none.
    EXPECT_TRUE(screen->contactGroups.empty());
    EXPECT_EQ(screen->sectionForSectionIndexTitle("A", 0), std::nullopt);
}

TEST_F(LocalContactSearchTest, TappingAnIndexLetterScrollsToItsGroupAndALetterWithoutOneMovesNothing) {
    Json members = Json::array({member("1001", "李老师", "2"), member("2002", "amy", "1")});
    // Twelve contacts under W leave enough rows below that header for the table to scroll it right
    // to the top, which the offset checks rely on. The new class replaces the one from SetUp, so
    // there are just the sections A, L and W.
    for (int i = 0; i < 12; ++i) {
        members.push_back(member(std::to_string(3000 + i), "Wu" + std::to_string(i), "1"));
    }
    storeClasses(Json::array({classEntry(1, "一班", members)}));
    const auto screen = openLocalSearch();
    const auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    ASSERT_EQ(table->sectionIndexTitles(), screen->m_arrIndexTitle);

    ASSERT_TRUE(table->tapSectionIndexTitle("W"));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForHeader(2).y());
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (ui::IndexPath{2, 0}));

    // Starts from the W position, so an unwanted jump to the top or to a neighbouring group would
    // change the offset.
    EXPECT_FALSE(table->tapSectionIndexTitle("C"));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForHeader(2).y());

    ASSERT_TRUE(table->tapSectionIndexTitle("A"));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForHeader(0).y());
}

TEST_F(LocalContactSearchTest, CallsDialTheShortNumberWithoutCallKeys) {
    const auto screen = openLocalSearch();
    // Cleared first, so that finding it still empty at the end shows that the clicks wrote no
    // number there.
    GlobalData::saveToDisk_forKey("", "KEY_CALL_PHONENUMBER");
    const auto withShort = screen->contactGroups[2][0];  // 王芳
    const auto withoutShort = screen->contactGroups[2][1];
    const std::size_t openedBefore = os::URLOpener::shared().openedURLs().size();
    screen->onTelBtnClicKed(withShort);
    screen->onSmsBtnClicKed(withShort);
    screen->onTelBtnClicKed(withoutShort);
    const auto opened = os::URLOpener::shared().openedURLs();
    // Three clicks but only two addresses: the contact with the empty short number opens nothing.
    ASSERT_EQ(opened.size(), openedBefore + 2);
    EXPECT_EQ(opened[openedBefore], "tel://6601");
    EXPECT_EQ(opened[openedBefore + 1], "sms://6601");
    EXPECT_EQ(GlobalData::getDisk("KEY_CALL_PHONENUMBER"), "");
    EXPECT_EQ(sqliteADO::queryAllHistoryContacts().size(), 2u);
}

TEST(ContactGroupingInitialTest, InitialsFollowTheFirstCharacter) {
    const struct {
        const char* name;
        // Only the first character counts, so 😀a and éa go under # in spite of the a that follows.
        // ß is filed under S, while é and the full-width ｚ get no letter.
        char initial;
    } names[] = {{"", '#'}, {"amy", 'A'}, {"Zoe", 'Z'}, {"王", 'W'}, {"7号", '#'}, {"-x", '#'}, {"😀a", '#'}, {"éa", '#'}, {"ßa", 'S'}, {"ｚ", '#'}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(ContactGrouping::initialOf(n.name), n.initial);
    }
}

// Adds nothing to the shared fixture; it only gives the contact list tests a suite name of their
// own.
class ContactIndexListTest : public ContactsFixture {};

TEST_F(ContactIndexListTest, ANewListIsEmptyAndALetterMovesOnlyToASectionItHas) {
    auto screen = ui::ClassRegistry::shared().create<ContactListViewController>("ContactListViewController");
    ASSERT_TRUE(screen);
    show(screen);
    EXPECT_EQ(screen->arrFirstLetter.size(), 26u);
    EXPECT_EQ(screen->arrFirstLetter.front(), "A");
    EXPECT_EQ(screen->tableContact()->numberOfSections(), 0);
    EXPECT_EQ(screen->sectionForSectionIndexTitle("C", 2), std::nullopt);
    EXPECT_EQ(screen->tableContact()->contentOffset().y, 0);

    // A and C hold 15 rows each and B none. The rows under A push the header of C well below the
    // top, so a move to it is visible in the offset.
    screen->arrDataSource = {std::vector<Json>(15, Json{{"firstc", "A"}}), {},
                             std::vector<Json>(15, Json{{"firstc", "C"}})};
    screen->tableContact()->reloadData();
    EXPECT_EQ(screen->heightForHeader(*screen->tableContact(), 1), 0.0000001);
    EXPECT_EQ(screen->sectionForSectionIndexTitle("B", 1), std::nullopt);
    EXPECT_EQ(screen->tableContact()->contentOffset().y, 0);
    // Asking for the section also scrolls the table, as the next check shows, whereas B above
    // returned nothing and left the offset at 0.
    EXPECT_EQ(screen->sectionForSectionIndexTitle("C", 2), 2);
    EXPECT_GT(screen->tableContact()->contentOffset().y, 0);
    // Back to the top, so that the taps below are measured on their own and not on the scroll just
    // made.
    screen->tableContact()->setContentOffset({0, 0});
    EXPECT_FALSE(screen->tableContact()->tapSectionIndexTitle("B"));
    EXPECT_EQ(screen->tableContact()->contentOffset().y, 0);
    EXPECT_TRUE(screen->tableContact()->tapSectionIndexTitle("C"));
    EXPECT_DOUBLE_EQ(screen->tableContact()->contentOffset().y, screen->tableContact()->rectForHeader(2).y());
}

}  // namespace
}  // namespace lumesca::test
