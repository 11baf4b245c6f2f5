#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HomeSchoolListFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca {
class SpeRefreshAndLoadViewController;
}

namespace lumesca::test {

// The server's side of one paged list: the rows of each key (a search, a tab, a type), newest first, given
// a page at a time. Handlers run on the server's thread; the test changes the rows on the main thread.
class PagedListServer {
  public:
    void fill(const std::string& key, std::vector<std::string> ids);
    // Something new heads the key's list: every row after it moves down one.
    void putOnTop(const std::string& key, const std::string& id);
    // The server deleted a row, whichever key lists it.
    void remove(const std::string& id);
    // The pages of `key` fail (a transport error) until it is served again.
    void fail(const std::string& key, bool failing);
    // The next page asked for, of any key, waits for the gate returned.
    std::shared_ptr<ReplyGate> holdNext();

    // The answer to a page of `key` starting at row `start` (or after row id `afterId`, for a list paged by
    // its last row), `count` rows at most, built by `reply`.
    // `plain`: sent as is, for a server that does not encrypt its replies.
    ServerReply answer(const std::string& key, std::optional<std::size_t> start, const std::string& afterId,
                       std::size_t count, const std::function<nlohmann::json(const std::vector<std::string>&)>& reply,
                       bool plain = false);

    std::vector<std::string> rows(const std::string& key) const;
    // How many pages were answered (or failed) so far, and of which keys.
    std::vector<std::string> keysAsked() const;

  private:
    mutable std::mutex mutex_;  // guards every member below
    std::map<std::string, std::vector<std::string>> rows_;
    std::set<std::string> failing_;
    std::shared_ptr<ReplyGate> holdNext_;
    std::vector<std::string> keysAsked_;
};

class PagedListsTest;

// A list paged by number: page n (its "page" field) starts at row (n - 1) * size.
std::optional<std::size_t> numberedPage(const ServerCall& call, std::size_t pageSize);

// One paged list of the app, as the table drives it. Another file adds rows for its own lists with
// INSTANTIATE_TEST_SUITE_P(Name, PagedListsTest, ::testing::ValuesIn(itsCases()), PagedListsTest::nameOf).
struct PagedListCase {
    using Screen = SpeRefreshAndLoadViewController;

    std::string name;
    std::size_t pageSize = 10;
    // The server and command its pages come by.
    std::function<LoopbackApiServer&(PagedListsTest&)> server;
    std::string command;
    // The command the other key's pages come by, when it is not `command` (a tab of its own).
    std::string otherCommand;
    // The key a request asks for, and where its page starts: a row index for a list paged by number
    // (nullopt with `afterIdOf` for one paged by its last row).
    std::function<std::string(const ServerCall&)> keyOf;
    std::function<std::optional<std::size_t>(const ServerCall&, std::size_t pageSize)> startOf;
    std::function<std::string(const ServerCall&)> afterIdOf;
    // A good reply holding these row ids, sent as is rather than encrypted when `plainReplies`.
    std::function<nlohmann::json(const std::vector<std::string>&)> reply;
    bool plainReplies = false;
    // The user and whatever else the list needs before it opens, then the list made and shown; the
    // harness then waits for its first page.
    std::function<void(PagedListsTest&)> prepare;
    std::function<std::shared_ptr<Screen>(PagedListsTest&)> open;
    std::function<std::vector<std::string>(Screen&)> ids;
    // The key the list opens on, and a person's switch to `otherKey` (null: nothing to switch).
    std::string firstKey;
    std::string otherKey;
    std::function<void(PagedListsTest&, Screen&)> switchToOther;
    // A person deletes the row with this id and the server takes it (null: the list deletes nothing).
    std::function<void(PagedListsTest&, Screen&, const std::string& id)> remove;
    // For a list that shows nothing while its first page is out (no indicator, no waiting view): whether it
    // is out, so that a step waits for its answer to land, not only for the server to be asked.
    std::function<bool(Screen&)> firstPageOut;
};

// A failing row is named by its list.
inline void PrintTo(const PagedListCase& paged, std::ostream* out) {
    *out << paged.name;
}

class PagedListsTest : public HomeSchoolListFixture, public ::testing::WithParamInterface<PagedListCase> {
  public:
    static std::string nameOf(const ::testing::TestParamInfo<PagedListCase>& info) { return info.param.name; }

    // The ids of `key`'s rows on the server when a test starts: two and a half pages.
    std::vector<std::string> serverRows(const std::string& key) const;

    PagedListServer pages;
    // Pushes `screen` above a plain root in a key window.
    void showOverRoot(const std::shared_ptr<ui::ViewController>& screen);
    // Shows `screen` as the root of a navigation stack in a key window.
    void showAsRoot(const std::shared_ptr<ui::ViewController>& screen);

    // What the rows of the table use of the fixture.
    using HomeSchoolListFixture::answerCommonAlert;
    using HomeSchoolListFixture::driver;
    using HomeSchoolListFixture::kTeacherId;
    using HomeSchoolListFixture::logInTeacher;
    using HomeSchoolListFixture::servers;
    using HomeSchoolListFixture::waitUntil;

  protected:
    void SetUp() override;
    void TearDown() override;

    // The list open on its first key with its first page shown.
    std::shared_ptr<PagedListCase::Screen> openWithFirstPage();
    // The list open on its first key with two pages shown and scrolled down to its foot, then switched to the
    // other key, whose first page has been answered (a failure when `firstPageFails`).
    std::shared_ptr<PagedListCase::Screen> switchedFromItsFoot(bool firstPageFails);
    static bool atRest(PagedListCase::Screen& screen);
    static void pullUp(PagedListCase::Screen& screen);
    static void pullDown(PagedListCase::Screen& screen);
    // A person deletes the row with `id` and the server takes it: true once the list shows it no more.
    bool removeRow(PagedListCase::Screen& screen, const std::string& id);
    // Waits until the server answered `pagesBefore + more` pages and the list is at rest.
    bool waitForPages(PagedListCase::Screen& screen, std::size_t pagesBefore, std::size_t more);
    // What the server was asked and whether the list's indicators turn, for a failure's message.
    std::string stateOf(PagedListCase::Screen& screen) const;

  private:
    // The class space's server speaks HTTPS with the test authority's certificate.
    ScopedEnvironment trustTestAuthority_{"LUMESCA_CA_FILE",
                                          TestCertificateAuthority::shared().certificateFile().c_str()};
};

}  // namespace lumesca::test
