/*
 * Calls the web page screen's bridge functions the way a page's script does and checks their
 * effects. The helper "call" goes through the web view's script context; results are read from the
 * notifications collected in "posted", the recorded plays and opened addresses, the stored history
 * and the top of the navigation stack. Notifications and stack changes have an order that pages
 * and blocks rely on, so several tests check the order as well as the outcome. Calls made on
 * another thread take effect only once the main loop runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/ServerEndpoints.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

class KXWebViewControllerTest : public test::CourseShopFixture {
  protected:
    void SetUp() override {
        CourseShopFixture::SetUp();
        // Download reports go to this command, so it has an answer ready before any page opens.
        answer("statisticsData", {{"result", "1"}});
        for (const char* name :
             {CourseShopNotifications::kCourseUpdate, CourseShopNotifications::kHistoryUpdate}) {
            // Both names are registered under "this", so the one removeObserver in TearDown ends
            // both. The block writes to a member and must not outlive the test.
            os::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const os::Notification& note) { posted.push_back(note.name); });
        }
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter().removeObserver(this);
        CourseShopFixture::TearDown();
    }
    // The id is JSON because callers may pass either a number or a text.
    std::shared_ptr<KXWebViewController> openPage(const nlohmann::json& resId = "77", int type = 0) {
        auto page = KXWebViewController::initWithResId_type(resId, type);
        push(page);
        return page;
    }
    static std::optional<std::string> call(KXWebViewController& page, const std::string& name,
                                           const std::vector<std::string>& arguments = {}) {
        return page.webView()->scriptContext()->call(name, arguments);
    }
    std::vector<std::string> posted;
};

TEST_F(KXWebViewControllerTest, AddressCarriesTheEncryptedUserAndResourceAndThePageName) {
    const std::string base = serverBaseUrl(ServerRole::TerminalGateway);
    const std::pair<int, std::string> pages[] = {{0, "resindex"}, {1, "make"}, {2, "makeActPackOrder"}};
    for (const auto& [type, name] : pages) {
        const std::string address = KXWebViewController::pageAddress("12,13", type);
        const std::string prefix = base + "/Tarnwell/resource/kxzx/h5/" + name + "?extend=";
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the address begins with the prefix.
        ASSERT_EQ(address.rfind(prefix, 0), 0U) << address;
        const auto extendEnd = address.find("&userType=");
        ASSERT_NE(extendEnd, std::string::npos);
        // The part between the prefix and "&userType=" is the encrypted value, still escaped for
        // the address.
        const std::string extend = address.substr(prefix.size(), extendEnd - prefix.size());
        EXPECT_EQ(extend.find_first_of("+/="), std::string::npos) << "the Base64 text is escaped: " << extend;
        // Decrypted, it is the user id 1001, a comma and then the resource id as given, so an id
        // with a comma of its own passes through whole.
        EXPECT_EQ(extendOf(address), "1001,12,13");
        EXPECT_EQ(address.substr(extendEnd), "&userType=3");
    }
    const auto page = openPage(12, 1);
    EXPECT_TRUE(page->isPop);
    EXPECT_EQ(page->webView()->loads().front().request.url, KXWebViewController::pageAddress("12", 1))
        << "a number and a text id give the same page";
    EXPECT_EQ(KXWebViewController::staticPage()->url(), base + "/Tarnwell/kxzx_static.html");
    EXPECT_EQ(KXWebViewController::staticPage()->title(), "详情");
}

TEST_F(KXWebViewControllerTest, AnotherHostsPageGetsNoBridge) {
    const auto page = ui::make<KXWebViewController>("http://pages.partner.example/offer");
    push(page);
    for (const char* name :
         {"play", "insertRes", "expTips", "down_file", "buy_success", "order_success", "pushToBag"}) {
        EXPECT_FALSE(page->webView()->scriptContext()->hasFunction(name)) << name;
    }
    // The same seven names are all found on the app's own page, which shows that the refusals
    // above are due to the host and not to a misspelt name.
    const auto own = openPage();
    for (const char* name :
         {"play", "insertRes", "expTips", "down_file", "buy_success", "order_success", "pushToBag"}) {
        EXPECT_TRUE(own->webView()->scriptContext()->hasFunction(name)) << name;
    }
}

TEST_F(KXWebViewControllerTest, InsertResStoresWhatItIsGivenAndPostsTheHistoryChange) {
    const auto page = openPage();
    // Only the id and title are given; the missing author becomes empty text and the missing
    // parent 0.
    call(*page, "insertRes", {"31", "第一讲"});
    // Arguments go by position: the fourth is the parent, the fifth the combo and the seventh the
    // video path. The eighth has no place and is ignored.
    call(*page, "insertRes",
         {"32", "第二讲", "王老师", "5", "9", "http://i/32.jpg", "http://v/32.flv", "extra"});
    // An id already stored has its row replaced, so three calls leave two rows but still post
    // three times.
    call(*page, "insertRes", {"31", "第一讲新"});
    const auto rows = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(rows.size(), 2U);
    // The clock does not move between the calls, so the rows are told apart by id and not by
    // position.
    const auto& first = rows[0]->resId == 31 ? rows[0] : rows[1];
    const auto& second = rows[0]->resId == 32 ? rows[0] : rows[1];
    EXPECT_EQ(first->title, "第一讲新");
    EXPECT_EQ(first->author, "");
    EXPECT_EQ(first->parentid, 0);
    EXPECT_EQ(second->parentid, 5);
    EXPECT_EQ(second->combo, 9);
    EXPECT_EQ(second->video_path, "http://v/32.flv");
    EXPECT_EQ(posted, std::vector<std::string>(3, CourseShopNotifications::kHistoryUpdate));
}

// Every other history writer keeps 64-bit ids: cut to 32 bits, videos beyond 2^31 would share one row.
TEST_F(KXWebViewControllerTest, InsertResKeepsSixtyFourBitIds) {
    const auto page = openPage();
    // The parent id is 2^53 + 1, which a double cannot hold: parsing it as a floating number would
    // give 9007199254740992. The row id is 2^32 + 1, which cut to 32 bits would be 1.
    call(*page, "insertRes", {"4294967297", "甲", "", "9007199254740993", "4294967299"});
    call(*page, "insertRes", {"4294967298", "乙"});
    call(*page, "insertRes", {"1e300", "丙"});
    const auto rows = KXDBManager::searchAllHistoryModels();
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) {
        // A row stored without an id would show up as -1 and fail the comparison below.
        ids.push_back(row->resId.value_or(-1));
        if (row->resId == 4294967297) {
            EXPECT_EQ(row->parentid, 9007199254740993);
            EXPECT_EQ(row->combo, 4294967299);
        }
    }
    std::ranges::sort(ids);
    // "1e300" is no id a video has: that watch opens no page, so it leaves no row.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4294967297, 4294967298}));
}

TEST_F(KXWebViewControllerTest, DownloadsReportWithATypeThenOpenOnlyWebAddresses) {
    const auto page = openPage();
    // The second argument is the resource reported as desid and the third the report's type.
    call(*page, "down_file", {"http://files.example/a.pdf", "55", "9"});
    // With two arguments the file opens but no report is sent.
    call(*page, "down_file", {"https://files.example/b.pdf", "56"});
    // Not a web address, so nothing opens, yet three arguments still make a report.
    call(*page, "down_file", {"tel:10086", "57", "7"});
    call(*page, "down_file", {"file:///etc/passwd"});
    EXPECT_EQ(os::URLOpener::shared().openedURLs(),
              (std::vector<std::string>{"http://files.example/a.pdf", "https://files.example/b.pdf"}));
    ASSERT_TRUE(waitForCalls("statisticsData", 2));
    std::vector<std::pair<std::string, std::string>> reports;
    for (const auto& report : calls("statisticsData")) {
        reports.emplace_back(report.field("type").value_or(""), report.field("desid").value_or(""));
    }
    // The reports may reach the server in any order, so they are sorted before the comparison.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{{"7", "57"}, {"9", "55"}}))
        << "a report goes out with three arguments only; the refused address is still reported";
}

TEST_F(KXWebViewControllerTest, PushToBagPostsPopsThenRunsTheBlock) {
    const auto page = openPage("12", 1);
    std::vector<std::string> seen;
    // The block notes the state at the moment it runs: the page must already be off the stack and
    // the notification already posted.
    page->setBuySuccessBlock([&] {
        seen.push_back(top() == home ? "popped" : "still there");
        seen.push_back(posted.empty() ? "not posted" : posted.back());
    });
    call(*page, "pushToBag");
    EXPECT_EQ(seen, (std::vector<std::string>{"popped", CourseShopNotifications::kCourseUpdate}));

    // Without a block the call must still pop the page.
    const auto bare = openPage("12", 1);
    call(*bare, "pushToBag");
    EXPECT_EQ(top(), home);

    const auto order = openPage("12", 1);
    call(*order, "order_success");
    // After order_success the pending work is run before the stack is checked.
    driver->runPending();
    EXPECT_EQ(top(), home);
    // One notification for each of the three pages closed here.
    EXPECT_EQ(posted, std::vector<std::string>(3, CourseShopNotifications::kCourseUpdate));
}

TEST_F(KXWebViewControllerTest, PaymentAlertPopsOnItsButton) {
    const auto page = openPage("12", 1);
    call(*page, "buy_success");
    ASSERT_TRUE(waitForText("现在您可以观看购买的资源了！"));
    // The notification goes out with the alert, but the page stays until the button is pressed.
    EXPECT_EQ(posted, std::vector<std::string>{CourseShopNotifications::kCourseUpdate});
    EXPECT_EQ(top(), page);
    ASSERT_TRUE(driver->tapText("确认"));
    driver->runPending();
    EXPECT_EQ(top(), home);
}

TEST_F(KXWebViewControllerTest, OnlyAnExactFlvExtensionOpensThePlayerAndEveryRequestGoesOn) {
    const auto page = openPage();
    const std::pair<std::string, bool> cases[] = {
        {"http://v.example/a/1.flv", true},  {"http://v.example/a/1.flv?x=1", false},
        {"http://v.example/a/1.FLV", false}, {"http://v.example/a.flv/1", false},
        {"http://v.example/a/1.mp4", false},
    };
    for (const auto& [address, opens] : cases) {
        // One page serves every case, so plays left from the last link would spoil the count.
        plays.clear();
        // The click goes on in each case, even when the player has opened for it.
        EXPECT_TRUE(page->webView()->clickLink({address})) << address;
        ASSERT_EQ(plays.size(), opens ? 1U : 0U) << address;
        if (opens) {
            EXPECT_EQ(plays[0].url, address);
            // A link brings only an address, so the player gets no title at all rather than an
            // empty one.
            EXPECT_EQ(plays[0].title, std::nullopt);
        }
    }
}

TEST_F(KXWebViewControllerTest, BridgeCallsFromThePagesThreadRunOnTheMainLoopInOrder) {
    const auto page = openPage("12", 1);
    std::vector<std::string> order;
    page->setBuySuccessBlock([&] { order.push_back("block"); });
    // The thread uses locals by reference, which holds because it is joined before the test goes
    // on.
    std::thread script([&] {
        call(*page, "insertRes", {"40", "脚本线程"});
        call(*page, "expTips", {"提示"});
        call(*page, "play", {"http://v.example/40.flv"});
        call(*page, "pushToBag");
    });
    // The main thread is blocked here, so each bridge call must queue its work and return; one
    // that waited for the main loop would never finish.
    script.join();
    EXPECT_EQ(top(), page) << "nothing touched the screens off the main thread";
    EXPECT_TRUE(posted.empty());
    // Runs the queued calls in the order the script made them: the history post of insertRes comes
    // before the course post of pushToBag, which also pops the page and runs the block.
    driver->runPending();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(order, std::vector<std::string>{"block"});
    EXPECT_EQ(posted, (std::vector<std::string>{CourseShopNotifications::kHistoryUpdate,
                                                CourseShopNotifications::kCourseUpdate}));
    // The play may land later than the run above, so it is waited for, even though its page is
    // already gone from the stack.
    ASSERT_TRUE(waitUntil([&] { return plays.size() == 1; }));
    EXPECT_EQ(KXDBManager::searchAllHistoryModels().size(), 1U);
}

}  // namespace
}  // namespace lumesca
