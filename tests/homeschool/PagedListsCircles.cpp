#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostViewController.h"
#include "platform/ui/Button.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

// A circle's rows as the post list, my posts and my replies read them: each takes the fields it knows.
json circleRows(const std::vector<std::string>& ids) {
    json rows = json::array();
    for (const auto& id : ids) {
        rows.push_back({{"id", std::stoll(id)},
                        {"name", "帖子 " + id},
                        {"content", "内容 " + id},
                        {"publish_time", "2026-05-10 08:00"}});
    }
    return json{{"result", "1"}, {"data", rows}};
}

// One circle's post list, switched by `keyField` of its pages (a label, an order).
PagedListCase circlePosts(std::string name, const char* keyField) {
    PagedListCase c;
    c.name = std::move(name);
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getCards";
    c.keyOf = [keyField](const ServerCall& call) { return call.field(keyField).value_or("?"); };
    c.startOf = numberedPage;
    c.reply = circleRows;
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
    PagedListCase c;
    c.name = "MyPostTabs";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getMyCards";
    c.otherCommand = "getMyReplyCards";
    c.keyOf = [](const ServerCall& call) { return call.command; };
    c.startOf = numberedPage;
    c.reply = circleRows;
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto list = ui::make<MyPostViewController>();
        list->topicID = "7";
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        const auto& list = dynamic_cast<MyPostViewController&>(screen);
        std::vector<std::string> ids;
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

INSTANTIATE_TEST_SUITE_P(Circles, PagedListsTest, ::testing::Values(circleLabels(), circleOrder(), myPostTabs()),
                         PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
