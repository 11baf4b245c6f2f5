/*
 * Builds four parameter sets for PagedListsTest: one circle's posts by label and by order, a
 * person's own posts against their replies, and a keyword search in those posts. circleCase fills
 * in the server, the row builder and the teacher's login; the builders on top of it add how the
 * screen opens, how its row ids are read and how its key is switched. The string keyOf reads from
 * a request has to equal firstKey or otherKey, since PagedListServer looks the rows up by it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "circles/CircleSearchField.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostSearchViewController.h"
#include "circles/MyPostViewController.h"
#include "platform/ui/Button.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

// A circle's rows as the post list, my posts and my replies read them: each takes the fields it knows.
json circleRows(const std::vector<std::string>& ids) {
    // Starting from an array keeps a page past the end as [] in the reply; a default json would
    // stay null when no row is pushed.
    json rows = json::array();
    for (const auto& id : ids) {
        // Ids arrive as decimal strings such as "1001" and go out as numbers, so std::stoll throws
        // on an id that is not numeric.
        rows.push_back({{"id", std::stoll(id)},
                        {"name", "帖子 " + id},
                        {"content", "内容 " + id},
                        {"publish_time", "2026-05-10 08:00"}});
    }
    return json{{"result", "1"}, {"data", rows}};
}

// A circle list of the teacher's: its pages come by `command` from the gateway, numbered from 1, keyed by
// `keyOf`.
PagedListCase circleCase(std::string name, std::string command,
                         std::function<std::string(const ServerCall&)> keyOf) {
    PagedListCase c;
    c.name = std::move(name);
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = std::move(command);
    c.keyOf = std::move(keyOf);
    c.startOf = numberedPage;
    c.reply = circleRows;
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    return c;
}

// A request without the field gives "?", which is no key here, so it gets an empty page instead of
// passing for the empty label. The lambda keeps only the pointer, so `field` has to outlive the
// case; the callers pass literals.
std::function<std::string(const ServerCall&)> keyIn(const char* field) {
    return [field](const ServerCall& call) { return call.field(field).value_or("?"); };
}

// One circle's post list, switched by `keyField` of its pages (a label, an order).
PagedListCase circlePosts(std::string name, const char* keyField) {
    auto c = circleCase(std::move(name), "getCards", keyIn(keyField));
    // This replaces the prepare set by circleCase, so the login is repeated. It runs at the end of
    // SetUp, which puts the label reply in place before `open` makes the screen.
    c.prepare = [](PagedListsTest& t) {
        t.logInTeacher();
        t.servers.gateway.onCommand("getLabels", [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"}, {"data", json::array({{{"name", "作文"}}})}});
        });
    };
    c.open = [](PagedListsTest& t) {
        auto list = ui::make<CircleSecondViewController>();
        list->topicID = "7";
        list->topicTitle = "家长圈";
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    // openWithFirstPage compares these with the server's ids in order, so they are neither sorted
    // nor filtered.
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& post : dynamic_cast<CircleSecondViewController&>(screen).posts()) {
            ids.push_back(post->topicID);
        }
        return ids;
    };
    return c;
}

PagedListCase circleLabels() {
    auto c = circlePosts("CircleLabels", "label_name");
    c.firstKey = "";
    c.otherKey = "作文";
    c.switchToOther = [](PagedListsTest& t, Screen&) {
        std::shared_ptr<ui::View> tab;
        // The labels come by a request of their own, which the wait for the first page of posts
        // does not cover, so the tab may not be there yet.
        ASSERT_TRUE(PagedListsTest::waitUntil([&] {
            tab = t.driver->findByText("作文");
            return tab != nullptr;
        })) << "the circle's labels came";
        ASSERT_TRUE(t.driver->tap(tab));
    };
    return c;
}

PagedListCase circleOrder() {
    auto c = circlePosts("CircleOrder", "order_state");
    c.firstKey = "1";
    c.otherKey = "2";
    c.switchToOther = [](PagedListsTest& t, Screen& screen) {
        dynamic_cast<CircleSecondViewController&>(screen).moreBtnSelected();
        ASSERT_TRUE(t.driver->tapText(CircleSecondViewController::kNewestReplies));
    };
    return c;
}

// My posts, switched to my replies: each tab's pages come by a command of its own.
PagedListCase myPostTabs() {
    // SetUp serves both commands with the same handler, and the command itself is the key:
    // getMyCards gives rows 1001 to 1025, getMyReplyCards 2001 to 2025.
    auto c = circleCase("MyPostTabs", "getMyCards", [](const ServerCall& call) { return call.command; });
    c.otherCommand = "getMyReplyCards";
    c.open = [](PagedListsTest& t) {
        auto list = ui::make<MyPostViewController>();
        list->topicID = "7";
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        const auto& list = dynamic_cast<MyPostViewController&>(screen);
        std::vector<std::string> ids;
        // Only the array of the tab in front is read, so rows still held for the other tab cannot
        // pass for the page just switched to.
        if (list.index() == 0) {
            for (const auto& post : list.myPostArray()) {
                ids.push_back(post->cardID);
            }
        } else {
            for (const auto& reply : list.myReplyArray()) {
                ids.push_back(reply->replyID);
            }
        }
        return ids;
    };
    c.firstKey = "getMyCards";
    c.otherKey = "getMyReplyCards";
    c.switchToOther = [](PagedListsTest& t, Screen&) {
        ASSERT_TRUE(t.driver->tapText(MyPostViewController::kRepliesTab));
    };
    return c;
}

// The text goes in before the click, as the click searches for what the field holds. Opening and
// switching both go through here and differ only in the keyword.
void searchMyPosts(MyPostSearchViewController& search, const std::string& text) {
    search.searchField()->setText(text);
    search.searchButtonClicked();
}

// A search in my own posts, switched to another keyword.
PagedListCase myPostSearch() {
    auto c = circleCase("MyPostSearch", "getMyCards", keyIn("search"));
    c.open = [](PagedListsTest& t) {
        auto search = ui::make<MyPostSearchViewController>();
        search->type = "1";
        t.showOverRoot(search);
        // The keyword has to equal firstKey below, because openWithFirstPage waits for exactly
        // that key's first ten rows.
        searchMyPosts(*search, "帖");
        return std::static_pointer_cast<Screen>(search);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& post : dynamic_cast<MyPostSearchViewController&>(screen).myPostArray()) {
            ids.push_back(post->cardID);
        }
        return ids;
    };
    c.firstKey = "帖";
    c.otherKey = "子";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        searchMyPosts(dynamic_cast<MyPostSearchViewController&>(screen), "子");
    };
    return c;
}

// GoogleTest names each test after its case, so a new case needs a name that is unique in this
// suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Circles, PagedListsTest,
                         ::testing::Values(circleLabels(), circleOrder(), myPostTabs(), myPostSearch()),
                         PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
