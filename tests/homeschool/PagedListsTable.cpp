/*
 * Implements the fake paged server and the harness that drives a list screen against it. SetUp
 * fills rows for the case's keys and routes its commands to PagedListServer::answer, which runs on
 * the server's thread, cuts a page and records the key asked for. The test side then opens, pulls
 * or switches the screen and polls until enough pages were asked for and the screen is at rest.
 * The mutex in PagedListServer is what lets the two threads share rows, failures and the held
 * gate.
 */
#include "PagedListsTable.h"

#include <algorithm>

#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {

std::optional<std::size_t> numberedPage(const ServerCall& call, std::size_t pageSize) {
    const auto page = std::stoul(call.field("page").value_or("1"));
    // Page 3 of size 10 starts at row 20. Page 0 is raised to 1 first, since 0 - 1 would wrap
    // round in unsigned arithmetic.
    return (std::max<std::size_t>(page, 1) - 1) * pageSize;
}

void PagedListServer::fill(const std::string& key, std::vector<std::string> ids) {
    const std::scoped_lock lock(mutex_);
    rows_[key] = std::move(ids);
}

void PagedListServer::putOnTop(const std::string& key, const std::string& id) {
    const std::scoped_lock lock(mutex_);
    // A key not filled before gets an empty list here, so the new row becomes its only one.
    auto& rows = rows_[key];
    rows.insert(rows.begin(), id);
}

void PagedListServer::remove(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    for (auto& [key, rows] : rows_) {
        std::erase(rows, id);
    }
}

void PagedListServer::fail(const std::string& key, bool failing) {
    const std::scoped_lock lock(mutex_);
    if (failing) {
        failing_.insert(key);
    } else {
        failing_.erase(key);
    }
}

std::shared_ptr<ReplyGate> PagedListServer::holdNext() {
    const std::scoped_lock lock(mutex_);
    // Calling this again before a page is asked for replaces the gate, and the earlier one is then
    // attached to no reply.
    holdNext_ = std::make_shared<ReplyGate>();
    return holdNext_;
}

// The lock is held throughout, `reply` included, so a reply builder must not call back into this
// object: std::mutex is not recursive.
ServerReply PagedListServer::answer(
    const std::string& key, std::optional<std::size_t> start, const std::string& afterId, std::size_t count,
    const std::function<nlohmann::json(const std::vector<std::string>&)>& reply, bool plain) {
    const std::scoped_lock lock(mutex_);
    // Recorded before the failure check, so failed pages count too and a wait for a failing page
    // can end.
    keysAsked_.push_back(key);
    // Taking the gate also clears it, so it holds one reply only, whether that reply succeeds or
    // fails.
    const auto gate = std::exchange(holdNext_, nullptr);
    ServerReply answered = ServerReply::httpError(500);
    if (failing_.count(key) == 0) {
        const auto& rows = rows_[key];
        std::size_t first = start.value_or(0);
        // With afterId "1010" at index 9, the page starts at index 10. An id no longer listed
        // gives an empty page, and an empty afterId gives the first page.
        if (!start && !afterId.empty()) {
            const auto after = std::find(rows.begin(), rows.end(), afterId);
            first = after == rows.end() ? rows.size() : static_cast<std::size_t>(after - rows.begin()) + 1;
        }
        std::vector<std::string> page;
        // Starting at row 20 of 25 gives five rows; a start at or past the end gives none.
        for (std::size_t at = first; at < rows.size() && page.size() < count; ++at) {
            page.push_back(rows[at]);
        }
        answered = plain ? ServerReply::plain(reply(page)) : ServerReply::encrypted(reply(page));
    }
    answered.gate = gate;
    return answered;
}

std::vector<std::string> PagedListServer::rows(const std::string& key) const {
    const std::scoped_lock lock(mutex_);
    // find() is used because operator[] would add the missing key and cannot be called on a const
    // map.
    const auto found = rows_.find(key);
    return found == rows_.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> PagedListServer::keysAsked() const {
    const std::scoped_lock lock(mutex_);
    return keysAsked_;
}

std::vector<std::string> PagedListsTest::serverRows(const std::string& key) const {
    // The two keys get ranges that do not overlap, 1001 to 1025 and 2001 to 2025 for a page size
    // of 10, so a row left from the other key is recognisable by its id.
    const int base = key == GetParam().firstKey ? 1000 : 2000;
    const auto count = static_cast<int>(GetParam().pageSize * 5 / 2);
    std::vector<std::string> ids;
    for (int n = 1; n <= count; ++n) {
        ids.push_back(std::to_string(base + n));
    }
    return ids;
}

void PagedListsTest::SetUp() {
    HomeSchoolListFixture::SetUp();
    const auto& paged = GetParam();
    pages.fill(paged.firstKey, serverRows(paged.firstKey));
    if (paged.switchToOther) {
        pages.fill(paged.otherKey, serverRows(paged.otherKey));
    }
    for (const auto& command : {paged.command, paged.otherCommand}) {
        if (command.empty()) {
            continue;
        }
        // The case is captured by value, so the handler has its own copy on the server's thread.
        // It also holds `this`, which is why TearDown drops the commands.
        paged.server(*this).onCommand(command, [this, paged](const ServerCall& call) {
            return pages.answer(
                paged.keyOf(call), paged.startOf ? paged.startOf(call, paged.pageSize) : std::nullopt,
                paged.afterIdOf ? paged.afterIdOf(call) : std::string(), paged.pageSize, paged.reply,
                paged.plainReplies);
        });
    }
    // Runs last, so a case can register further commands of its own, and everything is served
    // before the screen opens.
    if (paged.prepare) {
        paged.prepare(*this);
    }
}

void PagedListsTest::TearDown() {
    // The handlers point into this fixture, so they are forgotten before the base class tears
    // down.
    for (auto* server : {&servers.gateway, &servers.classSpace}) {
        server->forgetCommands();
    }
    HomeSchoolListFixture::TearDown();
}

void PagedListsTest::showAsRoot(const std::shared_ptr<ui::ViewController>& screen) {
    navigation = ui::make<ui::NavigationController>(screen);
    driver.emplace(navigation);
    driver->runPending();
}

void PagedListsTest::showOverRoot(const std::shared_ptr<ui::ViewController>& screen) {
    navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    driver.emplace(navigation);
    // The driver is attached before the push, and the push is not animated, so runPending has no
    // transition to play.
    navigation->pushViewController(screen, false);
    driver->runPending();
}

std::shared_ptr<PagedListCase::Screen> PagedListsTest::openWithFirstPage() {
    const auto& paged = GetParam();
    auto screen = paged.open(*this);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded and
    // null returned; callers have to check for it.
    EXPECT_TRUE(screen) << "the list is made";
    if (!screen) {
        return nullptr;
    }
    const auto rows = serverRows(paged.firstKey);
    const std::vector<std::string> firstPage(rows.begin(),
                                             rows.begin() + static_cast<std::ptrdiff_t>(paged.pageSize));
    // Both conditions are needed: indicators may be still before the rows land, and rows may land
    // while one still turns.
    EXPECT_TRUE(waitUntil([&] { return atRest(*screen) && paged.ids(*screen) == firstPage; }))
        << "the first page shows";
    return screen;
}

std::shared_ptr<PagedListCase::Screen> PagedListsTest::switchedFromItsFoot(bool firstPageFails) {
    const auto& paged = GetParam();
    auto screen = openWithFirstPage();
    if (!screen) {
        return nullptr;
    }
    // Counted before the pull, so an answer that comes at once is still seen as new.
    auto asked = pages.keysAsked().size();
    pullUp(*screen);
    EXPECT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
    EXPECT_EQ(paged.ids(*screen).size(), 2 * paged.pageSize);
    auto& table = *screen->tableView();
    table.setContentOffset({0, table.maximumContentOffset().y});
    // Guards the setup: with no real scroll down, a test of where the switch leaves the list would
    // prove nothing.
    EXPECT_GT(table.contentOffset().y, -table.contentInset().top) << "scrolled down what the person leaves";

    // Set before the switch sends its request; passing false clears an earlier failure.
    pages.fail(paged.otherKey, firstPageFails);
    asked = pages.keysAsked().size();
    paged.switchToOther(*this, *screen);
    EXPECT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
    driver->runPending();
    EXPECT_EQ(pages.keysAsked().back(), paged.otherKey);
    return screen;
}

bool PagedListsTest::atRest(PagedListCase::Screen& screen) {
    const auto& header = screen.tableView()->_header();
    const auto& footer = screen.tableView()->_footer();
    // A list without a header or footer counts as still on that side.
    return (!header || !header->isRefreshing()) && (!footer || !footer->isRefreshing());
}

std::string PagedListsTest::stateOf(PagedListCase::Screen& screen) const {
    const auto& header = screen.tableView()->_header();
    const auto& footer = screen.tableView()->_footer();
    std::string state = "pages asked:";
    for (const auto& key : pages.keysAsked()) {
        state += " [" + key + "]";
    }
    state += header && header->isRefreshing() ? "; header turning" : "";
    state += footer && footer->isRefreshing() ? "; footer turning" : "";
    return state;
}

void PagedListsTest::pullUp(PagedListCase::Screen& screen) {
    // Needs a list that has a footer, as the pointer is not checked; pullDown needs a header
    // likewise.
    screen.tableView()->_footer()->beginRefreshing();
}

void PagedListsTest::pullDown(PagedListCase::Screen& screen) {
    screen.tableView()->_header()->beginRefreshing();
}

bool PagedListsTest::removeRow(PagedListCase::Screen& screen, const std::string& id) {
    const auto& paged = GetParam();
    // Only for cases that set `remove`; calling an empty std::function throws.
    paged.remove(*this, screen, id);
    return waitUntil([&] {
        const auto ids = paged.ids(screen);
        return std::find(ids.begin(), ids.end(), id) == ids.end();
    });
}

bool PagedListsTest::waitForPages(PagedListCase::Screen& screen, std::size_t pagesBefore, std::size_t more) {
    // A switch turns no indicator: its answer is in once the waiting view it showed is gone.
    return waitUntil([&] {
        const auto hud = ui::ProgressHUD::forView(screen.view());
        const auto& firstPageOut = GetParam().firstPageOut;
        // The page count alone is not enough, since a key is recorded before its reply is sent. A
        // waiting view in another mode, such as a message, does not hold the wait up.
        return pages.keysAsked().size() >= pagesBefore + more && atRest(screen) &&
               (!hud || hud->mode() != ui::HUDMode::Indeterminate) && (!firstPageOut || !firstPageOut(screen));
    });
}

}  // namespace lumesca::test
