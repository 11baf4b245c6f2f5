/*
 * Builds the paged-list cases of the city channel: local news, a resource search and the resources
 * of a grade. cityList sets up what they share, and the two resource cases then overwrite the
 * fields in which they differ, such as the key, the reply or the way ids are read. A field
 * overwritten after cityList returns takes full effect, because SetUp reads the case only when a
 * test runs.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "city/CityPagedListViewController.h"
#include "city/LocalNewsListViewController.h"
#include "city/LocalResourceListViewController.h"
#include "city/ResourceSearchViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/TextField.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

// A city-channel list: a teacher of a city, pages numbered from 1, records {"id", "name"} under "data".
PagedListCase cityList(std::string name, std::string command,
                       std::function<std::shared_ptr<Screen>(PagedListsTest&)> open) {
    PagedListCase c;
    c.name = std::move(name);
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = std::move(command);
    // A list that sends no "search" field is keyed "all", the default firstKey. A field sent empty
    // would give "" instead, a key with no rows.
    c.keyOf = [](const ServerCall& call) { return call.field("search").value_or("all"); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        json rows = json::array();
        for (const auto& id : ids) {
            rows.push_back({{"id", std::stoll(id)}, {"name", "项 " + id}});
        }
        return json{{"result", "1"}, {"data", rows}};
    };
    c.prepare = [](PagedListsTest& t) {
        t.logInTeacher();
        // The city is stored before the screen exists, since SetUp runs prepare and `open` comes
        // later in the test.
        os::UserDefaults::standard()->setObject("cityid", "330100");
    };
    c.open = std::move(open);
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& record : dynamic_cast<CityPagedListViewController&>(screen).succeedResultArr()) {
            // dump() gives 1001 for a numeric id, matching the server's "1001". An id sent as a
            // string would come out with its quotes and match nothing, so the reply above has to
            // keep ids numeric.
            ids.push_back(record["id"].dump());
        }
        return ids;
    };
    c.firstKey = "all";
    return c;
}

// Makes the opener for a list that needs nothing but default construction; a screen that must
// search or be configured first brings its own lambda.
template <class List>
std::function<std::shared_ptr<Screen>(PagedListsTest&)> shown() {
    return [](PagedListsTest& t) {
        auto list = ui::make<List>();
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
}

void searchResources(ResourceSearchViewController& search, const std::string& text) {
    search.searchField()->setText(text);
    search.myButtonClicked();
}

PagedListCase resourceSearch() {
    auto c = cityList("CityResourceSearch", "searchResource", [](PagedListsTest& t) {
        auto search = ui::make<ResourceSearchViewController>();
        t.showOverRoot(search);
        searchResources(*search, "数学");
        return std::static_pointer_cast<Screen>(search);
    });
    // Replaces the "all" set by cityList: this screen's first page is the one searched for in
    // `open`.
    c.firstKey = "数学";
    c.otherKey = "语文";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        searchResources(dynamic_cast<ResourceSearchViewController&>(screen), "语文");
    };
    return c;
}

// The resources of a grade: its first page comes with the grade's subjects, one subject here, the next
// pages by subject and number; a grade picked is the switch.
PagedListCase resourceGrades() {
    auto c = cityList("CityResources", "getResourceList", shown<LocalResourceListViewController>());
    c.otherCommand = "getNewResourceList";
    // Both commands are keyed by grade alone, so the second page, asked by the other command, goes
    // on in the same rows: page 2 starts at row 10 of that grade.
    c.keyOf = [](const ServerCall& call) { return call.field("gradeid").value_or(""); };
    c.reply = [](const std::vector<std::string>& ids) {
        json rows = json::array();
        for (const auto& id : ids) {
            rows.push_back({{"id", std::stoll(id)}, {"name", "资源 " + id}});
        }
        // The same page is sent twice, inside the subject and at the top level, so one reply
        // builder serves both commands.
        return json{{"result", "1"},
                    {"subject", json::array({{{"name", "语文"}, {"id", 1}, {"recourse", rows}}})},
                    {"recourse", rows}};
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& row : dynamic_cast<LocalResourceListViewController&>(screen).rows()) {
            ids.push_back(row.resID);
        }
        return ids;
    };
    c.firstKey = LocalResourceListViewController::kDefaultGrade;
    c.otherKey = "11";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        // "1" is the id of the one subject in the reply, and "11" has to equal otherKey.
        dynamic_cast<LocalResourceListViewController&>(screen).RefreshViewWithSubjectID_andGradeID("1", "11");
    };
    return c;
}

std::vector<PagedListCase> cityLists() {
    // The activities list is left out: its pull-up also reloads the running activities, whose reply ends
    // the indicators the table waits on before the page has come.
    return {cityList("CityNews", "getLocalNews", shown<LocalNewsListViewController>()), resourceSearch(),
            resourceGrades()};
}

// The news case sets no switchToOther, so SetUp fills rows for its first key only.
INSTANTIATE_TEST_SUITE_P(City, PagedListsTest, ::testing::ValuesIn(cityLists()), PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
