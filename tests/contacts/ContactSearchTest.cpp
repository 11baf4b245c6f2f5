/*
 * Drives the contact search screen against a scripted gateway and checks what is sent, which rows
 * come up and where a tap on a row leads. The fixture logs in a teacher who belongs to two stored
 * classes; a screen test then scripts the "searchContacts" reply, opens the screen and searches
 * through one shared helper. Replies are handled on the main loop, so the answer has to be
 * scripted before the search that needs it, and rows may be read only after a wait. Late replies
 * are staged by holding them behind a gate, and one test skips the screen and reads the model
 * straight from a dictionary.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "account/LoginManager.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactSearchViewController.h"
#include "contacts/SearchContactCell.h"
#include "contacts/SearchContactModel.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/GlobalData.h"
#include "foundation/sqliteADO.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/ReplyFence.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// The id gains the prefix "1034_", so "2001" goes out as "1034_2001", the form the call test later
// finds under KEY_CALL_ID. Keys in extra replace the defaults one by one, which lets a test blank
// a single field and keep the others.
Json searchResult(const std::string& userId, const std::string& name, const Json& extra = Json::object()) {
    Json entry{{"userid", "1034_" + userId}, {"name", name}, {"dn", "13900000000"}, {"short_dn", "6601"},
               {"mid", ""},                  {"type", "1"},  {"parents", "甲,乙"}};
    entry.update(extra);
    return entry;
}

class ContactSearchTest : public ContactsFixture {
  protected:
    void SetUp() override {
        // Has to come first: it resets the shared database object and builds the navigation stack
        // that the lines below and the tests rely on.
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
        // The logged-in user is a member of both classes; the avatar test counts on finding
        // exactly these two again.
        storeClasses(Json::array({classEntry(1, "一班", Json::array({member("1001", "李老师", "2")})),
                                  classEntry(2, "二班", Json::array({member("1001", "李老师", "2")}))}));
        // The plan is open by default. A test that wants it closed overwrites the key before it
        // opens the screen.
        os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "1");
        // Answers yes for any URL, tel: included, so the call test does not depend on the default
        // rule.
        os::URLOpener::shared().setCanOpenRule([](std::string_view) { return true; });
    }
    std::shared_ptr<ContactSearchViewController> openSearch() {
        auto screen = ui::ClassRegistry::shared().create<ContactSearchViewController>("ContactSearchViewController");
        show(screen);
        return screen;
    }
    // Types the keyword and presses "搜索"; waits for the reply when one is asked for.
    void search(ContactSearchViewController& screen, const std::string& keyword, std::size_t expectedCalls) {
        screen.searchField()->setText(keyword);
        screen.searchClicked();
        // expectedCalls is the total since the test began, not the calls of this one search: a
        // second search passes 2. Zero skips the wait, which suits a keyword that sends nothing
        // and a reply that is being held back.
        if (expectedCalls > 0) {
            // A failed ASSERT leaves only this helper, and the calling test carries on with its
            // own checks.
            ASSERT_TRUE(waitForGatewayCalls("searchContacts", expectedCalls));
            // A counted call proves only that the server got the request; the reply has still to
            // be handled, and this second wait runs the main loop until it shows.
            ASSERT_TRUE(waitUntil([&] {
                // The search blanked the message: any text since is the reply's.
                return !screen.searchResults.empty() || screen.tipLabel()->text() != " ";
            }));
        }
    }
    static std::shared_ptr<SearchContactCell> rowAt(const ContactSearchViewController& screen, int row) {
        // Gives null when the table has no such row or the cell is of another type, so callers
        // assert the result before they read it.
        return std::dynamic_pointer_cast<SearchContactCell>(screen.tableView()->cellForRow({0, row}));
    }
};

TEST_F(ContactSearchTest, AKeywordIsSentAsTypedAndTheRowsShowWhatTheServerListed) {
    // The four entries differ in "parents" and "short_dn". The expected count is that of the
    // comma-separated pieces, empty ones included: "甲,乙" gives 2, "甲,乙," gives 3 because of its
    // trailing comma, "甲" gives 1, and an empty text gives no count at all.
    answerOnGateway("searchContacts", {{"list", Json::array({searchResult("2001", "王芳"),
                                                             searchResult("2002", "赵强", {{"parents", "甲,乙,"}}),
                                                             searchResult("2003", "钱", {{"parents", "甲"}, {"short_dn", ""}}),
                                                             searchResult("2004", "孙", {{"parents", ""}})})}});
    const auto screen = openSearch();
    EXPECT_EQ(screen->searchField()->placeholder(), ContactSearchViewController::kPlaceholder);
    const auto searchButton = std::dynamic_pointer_cast<ui::Button>(driver.findByText("搜索"));
    ASSERT_TRUE(searchButton);
    EXPECT_EQ(searchButton->backgroundImage(ui::ControlState::Normal), nullptr) << "no picture under the word";
    // Two spaces before the word and one after it must reach the server untouched, so trimming the
    // keyword would break this test.
    search(*screen, "  王 ", 1);
    EXPECT_EQ(servers.gateway.lastCall("searchContacts")->field("key"), "  王 ");
    ASSERT_EQ(screen->tableView()->numberOfRows(0), 4);

    // Without a parents line the name sits lower, at 20 instead of 15. Row 2 has no short number,
    // and its long number alone does not earn it a call button.
    const struct {
        int row;
        const char* parents;
        double nameY;
        bool callable;
    } rows[] = {{0, "2位家长", 15, true}, {1, "3位家长", 15, true}, {2, "1位家长", 15, false}, {3, " ", 20, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const auto cell = rowAt(*screen, r.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->parentsLabel()->text(), r.parents);
        EXPECT_EQ(cell->nameLabel()->frame().origin.y, r.nameY);
        EXPECT_EQ(cell->callButton()->isHidden(), !r.callable);
    }
}

TEST_F(ContactSearchTest, WithThePlanClosedNoRowOffersACall) {
    // The same entry is callable in the test above, so the plan flag alone accounts for the hidden
    // button.
    os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "0");
    answerOnGateway("searchContacts", {{"result", 1}, {"list", Json::array({searchResult("2001", "王芳")})}});
    const auto screen = openSearch();
    search(*screen, "王", 1);
    EXPECT_TRUE(rowAt(*screen, 0)->callButton()->isHidden());
}

// Every reply that reaches the screen is read whole, whatever code it carries or lacks: its "list" is the
// rows, and a reply listing no one (an empty list, none at all, a refusal) says that nothing matches.
TEST_F(ContactSearchTest, AnEmptyKeywordSendsNothingAndEveryReplyIsReadForItsList) {
    const auto screen = openSearch();
    search(*screen, "", 0);
    // Lets queued work run first; without it the count of zero could be read before a request had
    // gone out.
    runPending();
    EXPECT_EQ(gatewayCalls("searchContacts"), 0u);
    EXPECT_EQ(screen->tipLabel()->text(), " ");

    const struct {
        const char* name;
        Json reply;
        std::vector<std::string> names;
    } cases[] = {
        {"only its list", {{"list", Json::array({searchResult("2001", "王芳"), searchResult("2002", "赵强")})}},
         {"王芳", "赵强"}},
        {"its list and a code that reads as a refusal", {{"ret", 1}, {"list", Json::array({searchResult("2001", "王芳")})}},
         {"王芳"}},
        {"an empty list", {{"list", Json::array()}}, {}},
        {"no list", Json::object(), {}},
        {"a refusal", {{"result", 0}, {"msg", "查询失败"}}, {}},
    };
    // Runs on across the cases because the helper waits for the total: the third case waits for
    // the third call.
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerOnGateway("searchContacts", c.reply);
        search(*screen, "王", ++asked);
        // Names are collected from the cells, not from searchResults, so a table that was not
        // reloaded after a reply fails here.
        std::vector<std::string> shown;
        for (int row = 0; row < screen->tableView()->numberOfRows(0); ++row) {
            const auto cell = rowAt(*screen, row);
            ASSERT_TRUE(cell);
            shown.push_back(cell->nameLabel()->text());
        }
        EXPECT_EQ(shown, c.names);
        EXPECT_EQ(screen->tipLabel()->text(), c.names.empty() ? ContactSearchViewController::kNoResultTip : " ");
    }
}

// "王" is searched, then "李" before the first answer came, then the field is emptied: a reply lands only
// while its search is the last one, so the list never mixes two searches nor fills a cleared one.
TEST_F(ContactSearchTest, AnEarlierSearchAnsweredLateListsNothing) {
    ReplyFence replies;
    auto gate = std::make_shared<ReplyGate>();
    // The handler keeps its own copy of the gate pointer, so giving the variable a new gate
    // further down does not touch replies held by the first.
    servers.gateway.onCommand("searchContacts", [gate](const ServerCall& call) {
        const std::string key = call.field("key").value_or("");
        auto reply = ServerReply::encrypted(
            {{"result", 1}, {"list", Json::array({searchResult(key == "王" ? "2001" : "2002", key + "某")})}});
        if (key != "李") {
            reply.gate = gate;
        }
        return reply;
    });
    const auto screen = openSearch();
    // Zero, because this reply is held and waiting for it would fail. The next line makes sure the
    // server has the request before the second search starts, which fixes the order of the two.
    search(*screen, "王", 0);
    ASSERT_TRUE(waitForGatewayCalls("searchContacts", 1));
    search(*screen, "李", 2);
    gate->open();
    // A check that nothing changed means something only once the late reply has been dealt with;
    // read earlier, the list would look right in any case.
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_EQ(screen->searchResults.size(), 1u);
    EXPECT_EQ(screen->searchResults[0]->m_strName, "李某");

    // The first gate is open by now, so holding another reply takes a new one.
    gate = std::make_shared<ReplyGate>();
    servers.gateway.onCommand("searchContacts", [gate](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", 1}, {"list", Json::array({searchResult("2003", "张某")})}});
        reply.gate = gate;
        return reply;
    });
    search(*screen, "张", 0);
    ASSERT_TRUE(waitForGatewayCalls("searchContacts", 3));
    // Sends no request, yet still makes the held search for "张" outdated.
    search(*screen, "", 0);
    gate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_TRUE(screen->searchResults.empty());
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
}

TEST_F(ContactSearchTest, ThePublicNumberFlagReadsAsANumber) {
    // The flag may come as text or as a number, and "0" has to read as closed although the text is
    // not empty.
    const struct {
        Json value;
        bool open;
    } cases[] = {{nullptr, false}, {"0", false}, {0, false}, {"1", true}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        Json element = searchResult("2001", "王芳");
        // A null in the table stands for leaving the key out, not for sending a JSON null.
        if (!c.value.is_null()) {
            element["isopen_phone"] = c.value;
        }
        EXPECT_EQ(SearchContactModel::modelWithDictionary(element)->m_isOpen_phone, c.open);
    }
    // Keys missing from the dictionary become empty strings.
    const auto sparse = SearchContactModel::modelWithDictionary({{"name", "王"}});
    EXPECT_EQ(sparse->m_strShortDn, "");
    EXPECT_EQ(sparse->m_parents, "");
}

TEST_F(ContactSearchTest, ACallStoresTheThreeKeysWithTheShortNumberAndRecordsTheContact) {
    answerOnGateway("searchContacts", {{"result", 1}, {"list", Json::array({searchResult("2001", "王芳")})}});
    const auto screen = openSearch();
    search(*screen, "王", 1);
    ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->callButton()));
    EXPECT_EQ(GlobalData::getDisk("KEY_CALL_ID"), "1034_2001");
    EXPECT_EQ(GlobalData::getDisk("KEY_CALL_TYPE"), "1");
    // The entry also carries the long number 13900000000; the short one wins, both in the stored
    // key and in the tel: address.
    EXPECT_EQ(GlobalData::getDisk("KEY_CALL_PHONENUMBER"), "6601");
    EXPECT_EQ(os::URLOpener::shared().openedURLs().back(), "tel://6601");
    const auto recent = sqliteADO::queryAllHistoryContacts();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent.front()->m_strName, "王芳");
}

TEST_F(ContactSearchTest, AnAvatarOpensTheDetailWithTheUsersOwnClassesOnlyForTheUser) {
    answerOnGateway("searchContacts", {{"result", 1},
                                       {"list", Json::array({searchResult("2001", "王芳"), searchResult("1001", "李老师")})}});
    const auto screen = openSearch();
    search(*screen, "李", 1);

    screen->avatarTapWithindex({0, 0});
    auto detail = std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contacter->m_strName, "王芳");
    EXPECT_EQ(detail->contacterArray.size(), 1u);
    EXPECT_TRUE(detail->classNameArray.empty());
    // The first detail screen has to go before the second tap, or the top of the stack could still
    // be the old one.
    navigation->popViewController(false);
    runPending();

    screen->avatarTapWithindex({0, 1});
    detail = std::dynamic_pointer_cast<ContactDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // Each name is the school followed by the class, "一小" + "二班", and the id looked up by that
    // name is "newclassid" ("n2"), not the numeric "classid" 2.
    EXPECT_EQ(detail->classNameArray, (std::vector<std::string>{"一小一班", "一小二班"}));
    EXPECT_EQ(detail->classIDDic.at("一小二班"), "n2");
    EXPECT_EQ(detail->contacterArray.size(), 2u);

    navigation->popViewController(false);
    runPending();
    screen->avatarTapWithindex({0, 7});  // past the rows: nothing opens
    EXPECT_EQ(navigation->topViewController(), screen);
}

}  // namespace
}  // namespace lumesca::test
