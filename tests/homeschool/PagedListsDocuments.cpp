/*
 * Describes the document search to PagedListsTest as a single case. It differs from the numbered
 * lists in two ways that have to agree with the fake server: pages count from 0, and replies go
 * out unencrypted. The screen opens on an empty word, and the switch types a new one and searches
 * for it.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "doclibrary/BaiduMainViewController.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TextField.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

void searchDocuments(BaiduMainViewController& search, const std::string& word) {
    search.searchTextField()->setText(word);
    search.searchClickd();
}

// The document search, opening on the grade word's documents: keyword pages count from 0 ("pn"), the documents plain under data.docinfo.
PagedListCase documentSearch() {
    PagedListCase c;
    c.name = "DocumentSearch";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "wenku/search";
    c.keyOf = [](const ServerCall& call) { return call.field("word").value_or(""); };
    // With ten rows a page, "pn" 0, 1 and 2 start at rows 0, 10 and 20. numberedPage would not do
    // here: it takes both 0 and 1 for the first page, so the second would repeat the first.
    c.startOf = [](const ServerCall& call, std::size_t pageSize) {
        return std::optional<std::size_t>(std::stoul(call.field("pn").value_or("0")) * pageSize);
    };
    c.reply = [](const std::vector<std::string>& ids) {
        json docinfo = json::array();
        for (const auto& id : ids) {
            docinfo.push_back({{"doc_id", id}, {"title", "文档" + id}, {"type", "pdf"}, {"doc_ticket", "0"},
                               {"size", "100"}});
        }
        return json{{"status", {{"code", 0}}}, {"data", {{"docinfo", docinfo}}}};
    };
    c.plainReplies = true;
    c.prepare = [](PagedListsTest& t) {
        t.logInTeacher();
        // Both resets are made for every test before `open` creates the screen, so a count or
        // request left by an earlier test does not reach it.
        HttpRequestManager::resetForTesting();
        RestTimesLabel::resetForTesting();
    };
    c.open = [](PagedListsTest& t) {
        auto search = std::dynamic_pointer_cast<BaiduMainViewController>(
            ui::ClassRegistry::shared().create("BaiduMainViewController"));
        t.showOverRoot(search);
        return std::static_pointer_cast<Screen>(search);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& document : dynamic_cast<BaiduMainViewController&>(screen).documents()) {
            // A null document becomes an empty id, which keeps its place in the list and fails the
            // comparison instead of being dereferenced.
            ids.push_back(document ? document->doc_id : std::string());
        }
        return ids;
    };
    // The list opens on the grade word, none stored: an empty word.
    c.firstKey = "";
    c.otherKey = "函数";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        searchDocuments(dynamic_cast<BaiduMainViewController&>(screen), "函数");
    };
    return c;
}

INSTANTIATE_TEST_SUITE_P(Documents, PagedListsTest, ::testing::Values(documentSearch()), PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
