/*
 * Covers the friend screens, both the list of requests and the search for new friends, along with
 * the downloader that fetches friends and classes. Friend requests and their answers go to the
 * legacy server, which is told apart by path, while searches and downloads go to the gateway and
 * are told apart by command. A test scripts a reply, opens a screen, acts on it and waits on the
 * main loop for rows, tips or spinners to settle. Call counts run for the whole test, so repeated
 * steps compare against a count taken beforehand or a known total.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "contacts/FriendClassDownloader.h"
#include "contacts/SearchFriendTableViewCell.h"
#include "contacts/SearchFriendViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "support/RequestFaults.h"
#include "support/ReplyFence.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

// These have to match the request path exactly, since both the scripted answers and the call
// counts are looked up by it.
constexpr const char* kNewFriendsPath = "/Tarnwell/interfaces/friend/newfriendlist";
constexpr const char* kConfirmPath = "/Tarnwell/interfaces/friend/confirmfriendship";
constexpr const char* kAddPath = "/Tarnwell/interfaces/friend/addfriendship";

class FriendsTest : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
    }
    void answerLegacy(const char* path, const Json& body) {
        // The body is copied because the handler outlives this call. Answering the same path again
        // replaces the reply, which the accept test uses to turn a refusal into a success.
        servers.legacyInterfaces.onPath(path, [body](const ServerCall&) { return ServerReply::encrypted(body); });
    }
    std::size_t legacyCalls(const char* path) const {
        std::size_t count = 0;
        for (const auto& call : servers.legacyInterfaces.calls()) {
            count += call.request.path == path ? 1 : 0;
        }
        return count;
    }
    // Returns a copy of the latest match, or nothing when the path was never asked for, so a
    // caller can assert on it before reading fields.
    std::optional<ServerCall> lastLegacyCall(const char* path) const {
        std::optional<ServerCall> last;
        for (const auto& call : servers.legacyInterfaces.calls()) {
            if (call.request.path == path) {
                last = call;
            }
        }
        return last;
    }
    // expectedFetches is the total for the test, so a second opening has to ask for one more than
    // before. The wait ends when the request has arrived at the server; the rows may come later,
    // and tests that need them wait again.
    std::shared_ptr<SearchFriendViewController> openRequests(std::size_t expectedFetches = 1) {
        auto screen = SearchFriendViewController::initWithConfirmFriend();
        show(screen);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(waitUntil([&] { return legacyCalls(kNewFriendsPath) >= expectedFetches; }));
        runPending();
        return screen;
    }
    static std::shared_ptr<SearchFriendTableViewCell> rowAt(const SearchFriendViewController& screen, int row) {
        return std::dynamic_pointer_cast<SearchFriendTableViewCell>(screen.tableView()->cellForRow({0, row}));
    }
    static bool spinning(SearchFriendViewController& screen) {
        for (const auto& hud : ui::ProgressHUD::allForView(screen.view())) {
            // Spinners and text tips are both progress HUDs on the same view, and only the mode
            // tells them apart.
            if (hud->isShowing() && hud->mode() == ui::HUDMode::Indeterminate) {
                return true;
            }
        }
        return false;
    }
    static bool tipShows(SearchFriendViewController& screen, const std::string& text) {
        for (const auto& hud : ui::ProgressHUD::allForView(screen.view())) {
            // The text must match in full, and a tip that has already been hidden does not count.
            if (hud->isShowing() && hud->mode() == ui::HUDMode::Text && hud->detailsLabelText() == text) {
                return true;
            }
        }
        return false;
    }
    std::optional<ServerCall> lastGatewayCall(const std::string& command) const {
        std::optional<ServerCall> last;
        for (const auto& call : servers.gateway.calls()) {
            if (call.command == command) {
                last = call;
            }
        }
        return last;
    }
    // The id is taken as JSON because the server may send it as text or as a number. The
    // invitation id is built from the name, so "王芳" gets "inv王芳".
    static Json request(const Json& id, const std::string& name, int isFriend) {
        return {{"id", id}, {"inviteid", "inv" + name}, {"name", name}, {"isFriend", isFriend}};
    }
};

TEST_F(FriendsTest, TheRequestListShowsPendingRowsAndFriends) {
    // Starts above zero so that the reset by the screen can be seen.
    ui::Application::shared().setApplicationIconBadgeNumber(4);
    // One id is text and the other a number; both entries have to become rows.
    answerLegacy(kNewFriendsPath,
                 {{"result", 1}, {"new_friend_list", Json::array({request("2001", "王芳", 0), request(2002, "赵强", 1)})}});
    const auto screen = openRequests();
    // The fetch was only seen to arrive, so the reply still has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->numberOfRows(0) == 2; }));
    EXPECT_EQ(screen->title(), SearchFriendViewController::kRequestTitle);
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
    const auto pending = rowAt(*screen, 0);
    EXPECT_FALSE(pending->m_addBtn()->isHidden());
    EXPECT_FALSE(pending->m_rejectBtn()->isHidden());
    EXPECT_TRUE(pending->m_tipLab()->isHidden());
    const auto befriended = rowAt(*screen, 1);
    EXPECT_TRUE(befriended->m_addBtn()->isHidden());
    EXPECT_EQ(befriended->m_tipLab()->text(), "好友");
    EXPECT_FALSE(befriended->m_tipLab()->isHidden());
}

// A successful reply may carry a sentence where the list belongs. It must be taken as no rows, not
// as an error.
TEST_F(FriendsTest, TextInsteadOfAListOrARefusalLeavesNoRows) {
    const struct {
        const char* name;
        Json reply;
        const char* tip;
    } cases[] = {{"text", {{"result", 1}, {"new_friend_list", "暂无新朋友"}}, nullptr},
                 {"refused", {{"result", 0}, {"msg", "请重新登录"}}, "请重新登录"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerLegacy(kNewFriendsPath, c.reply);
        // Every case opens another screen that fetches once, so the expected total is one more
        // than the count so far.
        const std::size_t before = legacyCalls(kNewFriendsPath);
        const auto screen = openRequests(before + 1);
        EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
        if (c.tip) {
            EXPECT_TRUE(waitUntil([&] { return driver.findByText(c.tip) != nullptr; }));
        }
        // Returns to the root, so the next case does not stack its screen on this one.
        navigation->popViewController(false);
        runPending();
    }
}

TEST_F(FriendsTest, AcceptingSendsTheRequestAndRefreshesOnlyWhenTheServerAgrees) {
    answerLegacy(kNewFriendsPath, {{"result", 1}, {"new_friend_list", Json::array({request("2001", "王芳", 0)})}});
    // The first answer is a refusal: its text has to be shown, while the row stays and no new list
    // is fetched.
    answerLegacy(kConfirmPath, {{"result", 0}, {"desc", "请求已过期"}});
    const auto screen = openRequests();
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->numberOfRows(0) == 1; }));

    ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->m_addBtn()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("请求已过期") != nullptr; }));
    const auto accepted = lastLegacyCall(kConfirmPath);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->field("id"), "2001");
    EXPECT_EQ(accepted->field("inviteid"), "inv王芳");
    EXPECT_EQ(accepted->field("confirm_friendship"), "1");
    // Gives a refresh the chance to start before the next line claims there was none.
    runPending();
    EXPECT_EQ(legacyCalls(kNewFriendsPath), 1u);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 1);

    answerLegacy(kConfirmPath, {{"result", 1}, {"desc", "已忽略"}});
    driver.advance(2);  // the tip's mask goes
    ASSERT_TRUE(driver.tap(rowAt(*screen, 0)->m_rejectBtn()));
    // The total of two is the opening fetch plus the refresh that follows an agreed answer.
    ASSERT_TRUE(waitUntil([&] { return legacyCalls(kNewFriendsPath) == 2; }));
    // The same path serves both buttons, and the field tells them apart: "1" accepts, "2" rejects.
    EXPECT_EQ(lastLegacyCall(kConfirmPath)->field("confirm_friendship"), "2");
}

TEST_F(FriendsTest, ThePlusOpensTheSearchModeWhoseSearchFillsTheRowsFromTheGateway) {
    answerLegacy(kNewFriendsPath, {{"result", 1}, {"new_friend_list", Json::array()}});
    // A gateway search reports success as "ret" "0", whereas the legacy replies above use "result"
    // 1.
    answerOnGateway("findFriend", {{"ret", "0"},
                                   {"data", Json::array({{{"id", "2001"}, {"name", "王芳"}, {"isFriend", 0}},
                                                         {{"id", 2002}, {"name", "王强"}, {"isFriend", 1}}})}});
    const auto screen = openRequests();
    ASSERT_TRUE(driver.tap(screen->addButton()));
    runPending();
    const auto search = std::dynamic_pointer_cast<SearchFriendViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    // Requests and search share one class, and this flag tells which of the two modes the screen
    // is in.
    EXPECT_FALSE(search->m_isConfirmFriends);
    EXPECT_EQ(search->title(), SearchFriendViewController::kSearchTitle);
    EXPECT_EQ(search->input()->placeholder(), SearchFriendViewController::kSearchPlaceholder);

    ASSERT_TRUE(driver.type(search->input(), "王"));
    search->input()->pressReturn();
    EXPECT_FALSE(search->input()->isFirstResponder());
    // The spinner has to be up as soon as return is pressed, before any reply is handled.
    EXPECT_TRUE(spinning(*search));
    ASSERT_TRUE(waitUntil([&] { return search->tableView()->numberOfRows(0) == 2; }));
    EXPECT_FALSE(spinning(*search));
    const auto asked = lastGatewayCall("findFriend");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->field("name"), "王");
    EXPECT_EQ(asked->field("id"), "0");
    EXPECT_EQ(asked->field("pageSize"), "10");
    EXPECT_EQ(rowAt(*search, 0)->m_nameLab()->text(), "王芳");
    EXPECT_FALSE(rowAt(*search, 0)->m_addBtn()->isHidden());
    EXPECT_EQ(rowAt(*search, 1)->m_tipLab()->text(), "好友");

    search->backBtnClicked();
    runPending();
    // The very same screen object must be back on top, not a new list of requests.
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(FriendsTest, ASearchThatFindsNobodyOrIsRefusedOrFailsEndsItsSpinner) {
    // Gives the one row that every case starts from. It has no "isFriend" key at all.
    const Json found = {{"ret", "0"}, {"data", Json::array({{{"id", "2001"}, {"name", "王芳"}}})}};
    // rowsAfter separates two outcomes. An answer from the server, even a refusal, replaces the
    // old row, so "refused" ends with 0; a request that fails on the way leaves the row alone, so
    // "failed" and "cut off" end with 1.
    const struct {
        const char* name;
        std::function<ServerReply(const ServerCall&)> reply;
        int rowsAfter;
        const char* tip;  // nullptr: none expected
        LoopbackFault::Kind fault = LoopbackFault::Kind::None;
    } cases[] = {
        {"nobody", [](const ServerCall&) { return ServerReply::encrypted({{"ret", "0"}, {"data", Json::array()}}); },
         0, nullptr},
        {"one user as a dictionary",
         [](const ServerCall&) {
             // A single user may come as an object instead of a list and has to count as one row.
             return ServerReply::encrypted({{"ret", "0"}, {"data", {{"id", "2009"}, {"name", "钱"}}}});
         },
         1, nullptr},
        {"refused",
         [](const ServerCall&) {
             return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"desc", "查询过于频繁"}});
         },
         0, "查询过于频繁"},
        {"refused without a text",
         [](const ServerCall&) {
             // With "msg" null and no "desc" there is nothing to quote, so the general text is
             // expected.
             return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", nullptr}});
         },
         0, "请求失败"},
        {"failed", [](const ServerCall&) { return ServerReply::httpError(500); }, 1, "网络异常"},
        {"cut off", [found](const ServerCall&) { return ServerReply::encrypted(found); }, 1, "网络异常",
         LoopbackFault::Kind::Reset},
    };
    auto search = ui::make<SearchFriendViewController>();
    show(search);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first runs a search that succeeds, so there is a row whose keeping or clearing
        // can be checked.
        answerOnGateway("findFriend", found);
        search->input()->setText("");
        ASSERT_TRUE(driver.type(search->input(), "王"));
        search->input()->pressReturn();
        ASSERT_TRUE(waitUntil([&] { return !spinning(*search) && search->tableView()->numberOfRows(0) == 1; }));

        servers.gateway.onCommand("findFriend", c.reply);
        // Set only after the good search, so the fault hits just the request under test.
        servers.gateway.setFaults(faultOnCommand("findFriend", c.fault));
        const std::size_t before = gatewayCalls("findFriend");
        search->input()->setText("");
        ASSERT_TRUE(driver.type(search->input(), "王"));
        search->input()->pressReturn();
        // The higher count shows that the search went out, and the spinner that it ended; neither
        // would be enough alone.
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls("findFriend") > before && !spinning(*search); }));
        // Cleared at once, or the good search at the start of the next case would be cut off too.
        servers.gateway.setFaults({});
        EXPECT_EQ(search->tableView()->numberOfRows(0), c.rowsAfter);
        if (c.tip) {
            EXPECT_TRUE(tipShows(*search, c.tip)) << driver.dump();
        }
        // Whatever went wrong, the wording of the HTTP library itself must not appear on the
        // screen.
        EXPECT_FALSE(showsHttpLibraryText(driver.dump())) << driver.dump();
        // Moves the clock on so that this tip is not mistaken for the one of the next case.
        driver.advance(2);  // tips go
    }

    // An empty field asks nothing.
    const std::size_t before = gatewayCalls("findFriend");
    search->input()->setText("");
    search->input()->pressReturn();
    runPending();
    EXPECT_FALSE(spinning(*search));
    EXPECT_EQ(gatewayCalls("findFriend"), before);
}

// "王" is searched, then "李" before the first answer came: the rows are the last search's alone.
TEST_F(FriendsTest, AnEarlierSearchAnsweredLateLeavesTheRowsOfTheLastOne) {
    ReplyFence replies;
    const auto gate = std::make_shared<ReplyGate>();
    servers.gateway.onCommand("findFriend", [gate](const ServerCall& call) {
        const std::string name = call.field("name").value_or("");
        auto reply = ServerReply::encrypted(
            {{"ret", "0"}, {"data", Json::array({{{"id", name == "王" ? "2001" : "2002"}, {"name", name + "某"}}})}});
        // Only the first search is held; the one for "李" is answered straight away and so
        // overtakes it.
        if (name == "王") {
            reply.gate = gate;
        }
        return reply;
    });
    auto search = ui::make<SearchFriendViewController>();
    show(search);
    // The second search goes out while the first one's spinner still covers the field.
    for (const char* name : {"王", "李"}) {
        search->input()->setText(name);
        search->input()->pressReturn();
    }
    // The spinner has to end with the reply to the last search, although the first is still being
    // held.
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("findFriend") == 2 && !spinning(*search); }));
    gate->open();
    // Without this wait the late reply might not have been handled yet, and the check on the rows
    // would prove nothing.
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_EQ(search->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(rowAt(*search, 0)->m_nameLab()->text(), "李某");
}

TEST_F(FriendsTest, SearchRowsTellTheUserAndFriendsApartAndAddSendsARequest) {
    answerLegacy(kAddPath, {{"result", 1}, {"desc", "请求已发送"}});
    auto search = ui::make<SearchFriendViewController>();
    show(search);
    // Rows are put in by hand, with no search behind them. The first carries the id of the
    // logged-in user, the second has a numeric id, and the third is wrapped in a list of its own,
    // which the row has to unwrap.
    search->rows = Json::array({{{"id", "1001"}, {"name", "李老师"}}, {{"id", 2002}, {"name", "赵强"}, {"isFriend", 1}},
                                Json::array({{{"id", "2003"}, {"name", "钱"}}})});
    // Assigning the rows does not go through a reply, so the table has to be told to read them.
    search->tableView()->reloadData();
    const struct {
        int row;
        bool addShown;
        const char* tip;  // nullptr: hidden
    } rows[] = {{0, false, "自己"}, {1, false, "好友"}, {2, true, nullptr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const auto cell = rowAt(*search, r.row);
        // Rejecting belongs to the list of requests, so no search row may offer it.
        EXPECT_TRUE(cell->m_rejectBtn()->isHidden());
        EXPECT_EQ(!cell->m_addBtn()->isHidden(), r.addShown);
        EXPECT_EQ(cell->m_tipLab()->isHidden(), r.tip == nullptr);
        if (r.tip) {
            EXPECT_EQ(cell->m_tipLab()->text(), r.tip);
        }
    }
    EXPECT_EQ(rowAt(*search, 2)->m_nameLab()->text(), "钱");
    ASSERT_TRUE(driver.tap(rowAt(*search, 2)->m_addBtn()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("请求已发送") != nullptr; }));
    // The id comes from inside the wrapped entry, so unwrapping has to work for sending as well as
    // for showing the name.
    EXPECT_EQ(lastLegacyCall(kAddPath)->field("id"), "2003");
}

// The results are optional so that "not reported yet" stays distinct from "reported as failed".
class FriendDownloadListener : public FriendClassDownloaderDelegate {
  public:
    void downloadFriendsFinish(bool success) override { friends = success; }
    void downloadClassesFinish(bool success) override { classes = success; }
    std::optional<bool> friends;
    std::optional<bool> classes;
};

TEST_F(FriendsTest, TheDownloaderReportsEachFetch) {
    answerOnGateway("getJoinedFriendList", {{"ret", "0"}, {"data", Json::array()}});
    // One fetch fails while the other succeeds, which shows that the two results are reported
    // separately and not mixed up.
    servers.gateway.onCommand("getJoinedClassroomList", [](const ServerCall&) { return ServerReply::httpError(500); });
    const auto listener = std::make_shared<FriendDownloadListener>();
    const auto downloader = FriendClassDownloader::initWithDelegate(listener);
    downloader->downloadFriends();
    downloader->downloadClasses();
    // Tests only whether each result is present, not its value, so a reported failure also ends
    // the wait and the two may arrive in either order.
    ASSERT_TRUE(waitUntil([&] { return listener->friends && listener->classes; }));
    EXPECT_TRUE(*listener->friends);
    EXPECT_FALSE(*listener->classes);
}

}  // namespace
}  // namespace lumesca::test
