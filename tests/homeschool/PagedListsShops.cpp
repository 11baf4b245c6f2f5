/*
 * Builds two cases for PagedListsTest: the list of apps, switched through its filter screen, and
 * the course shop's video search, switched by keyword. Both log a teacher in and page by number
 * from the gateway. Each reads its ids back from the screen's own data list, so a test compares
 * what the screen holds with what the server gave.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "appcentre/AppListViewController.h"
#include "courseshop/KXTableViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TextField.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

// Every app, keyed by the period the filter screen picks ("0" for all, "3" behind its tag 13).
PagedListCase appList() {
    PagedListCase c;
    c.name = "AppList";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getAllApps";
    c.keyOf = [](const ServerCall& call) { return call.field("period").value_or(""); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        json apps = json::array();
        for (const auto& id : ids) {
            apps.push_back({{"id", std::stoll(id)}, {"name", "应用" + id}, {"inapp_mode", 0}, {"type", 1}});
        }
        return json{{"result", "1"}, {"msg", "成功"}, {"data", apps}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto list = ui::ClassRegistry::shared().create<AppListViewController>("AppListViewController");
        // The list is initialised before it is shown, so that its view comes up with this setup in
        // place.
        list->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& app : dynamic_cast<AppListViewController&>(screen).dataList()) {
            // An app that is null or has no id yields "", so the number of ids still equals the
            // number of rows and the mismatch shows in the comparison.
            ids.push_back(app && app->appId ? std::to_string(*app->appId) : std::string());
        }
        return ids;
    };
    c.firstKey = "0";
    c.otherKey = "3";
    c.switchToOther = [](PagedListsTest& t, Screen& screen) {
        // The filter has to be open before tag 13 can be found, and the choice is confirmed last.
        // A failed ASSERT_TRUE leaves only this lambda; the caller goes on to its own checks.
        dynamic_cast<AppListViewController&>(screen).settingBtnClicked();
        ASSERT_TRUE(t.driver->tap(t.driver->findByTag(13)));
        ASSERT_TRUE(t.driver->tapText("确定"));
    };
    return c;
}

void searchVideos(KXTableViewController& search, const std::string& key) {
    search.searchField()->setText(key);
    search.searchClicked();
}

// The course shop's video search, which asks before anything is typed.
PagedListCase videoSearch() {
    PagedListCase c;
    c.name = "VideoSearch";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "search";
    // The list opens on the key "", so a request lacking the field is told apart as "?", which has
    // no rows.
    c.keyOf = [](const ServerCall& call) { return call.field("key").value_or("?"); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        json videos = json::array();
        for (const auto& id : ids) {
            videos.push_back({{"id", std::stoll(id)}, {"title", "视频" + id}, {"author", "王"}});
        }
        // "count" is the size of this page, not of the whole list: 10, 10 and then 5 for the 25
        // rows of a key.
        return json{{"result", "1"}, {"count", ids.size()}, {"list", videos}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto search = KXTableViewController::initWithTableStyle(KXTableViewController::kSearchStyle);
        t.showOverRoot(search);
        return std::static_pointer_cast<Screen>(search);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& video : dynamic_cast<KXTableViewController&>(screen).dataList()) {
            ids.push_back(video && video->resId ? std::to_string(*video->resId) : std::string());
        }
        return ids;
    };
    c.firstKey = "";
    c.otherKey = "函数";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        searchVideos(dynamic_cast<KXTableViewController&>(screen), "函数");
    };
    // waitForPages asks this on each try. Without it, the wait could end once the server was
    // asked, with the old rows still showing.
    c.firstPageOut = [](Screen& screen) {
        return dynamic_cast<KXTableViewController&>(screen).searchFirstPageOut();
    };
    return c;
}

// These cases run the same test bodies as the other lists; only the functions and keys set above
// differ.
INSTANTIATE_TEST_SUITE_P(Shops, PagedListsTest, ::testing::Values(appList(), videoSearch()), PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
