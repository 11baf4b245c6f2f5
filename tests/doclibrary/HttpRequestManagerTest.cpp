/*
 * Checks the library's HTTP client, from its plain rules up to the requests a test server
 * receives. The rules cover the zone for a school type, the judgement of a reply's codes and the
 * form of the token. The wire tests store a school type, script the server's answers, send through
 * HttpRequestManager and wait for the replies before reading the recorded calls. The last test
 * sends each request twice, the second time ending the account while the reply is under way, and
 * then expects silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/DownloadManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/StringMD5.h"
#include "platform/os/Sandbox.h"
#include "support/ManualClockFixture.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

TEST(HttpRequestManagerRulesTest, ZoneFollowsTheSchoolTypeWhateverItsForm) {
    struct Case {
        std::optional<nlohmann::json> schoolType;
        const char* zone;
    };
    // The steps lie between 10 and 11 and between 14 and 15: up to 10 gives "8", 11 to 14 gives
    // "9", and from 15 on gives "31". Numeric text counts as its number, while absent, null, empty
    // or unreadable values fall back to "8".
    const Case cases[] = {
        {nlohmann::json(10), "8"},   {nlohmann::json(11), "9"},     {nlohmann::json(14), "9"},
        {nlohmann::json(15), "31"},  {nlohmann::json(22), "31"},    {nlohmann::json("12"), "9"},
        {nlohmann::json(-3), "8"},   {nlohmann::json("高一"), "8"}, {std::nullopt, "8"},
        {nlohmann::json(nullptr), "8"}, {nlohmann::json(""), "8"},
    };
    for (const auto& [schoolType, zone] : cases) {
        EXPECT_EQ(HttpRequestManager::zoneForSchoolType(schoolType), zone)
            << (schoolType ? schoolType->dump() : "absent");
    }
}

TEST(HttpRequestManagerRulesTest, ReplyJudgementNeedsBothCodesToFail) {
    struct Case {
        const char* body;
        bool success;
    };
    // A reply fails only when status.code and ret are both present and both non-zero. A lone code
    // of 3 or a lone ret of -1 therefore passes. Codes written as text or with a fraction count as
    // well.
    const Case cases[] = {
        {R"({"status":{"code":0}})", true},
        {R"({"status":{"code":3},"ret":0})", true},
        {R"({"status":{"code":3}})", true},
        {R"({"status":{"code":3},"ret":2})", false},
        {R"({"status":{"code":"3"},"ret":"2"})", false},
        {R"({"ret":-1})", true},
        {R"({"status":{"code":2.5},"ret":"9007199254740993"})", false},
        // A code no 64-bit integer holds reads as a missing one.
        {R"({"status":{"code":3},"ret":1e300})", true},
        {R"({})", true},
    };
    for (const auto& [body, success] : cases) {
        EXPECT_EQ(HttpRequestManager::isLibraryReplySuccess(nlohmann::json::parse(body)), success) << body;
    }
    // A body that is not JSON (an error page, a cut reply) is no success.
    EXPECT_FALSE(HttpRequestManager::isLibraryReplySuccess(std::nullopt));
}

class HttpRequestManagerTokenTest : public ManualClockFixture {};

TEST_F(HttpRequestManagerTokenTest, TokenIsTheLowerCaseDigestOfSiteSaltAndWholeSeconds) {
    // The fraction .9 would round up to the next second, so the expected 1500000000 shows that it
    // is cut off.
    clock().set(1500000000.9);
    const std::string token = HttpRequestManager::getLocalToken();
    const auto bar = token.find('|');
    ASSERT_NE(bar, std::string::npos);
    EXPECT_EQ(token.substr(bar), "|1500000000");
    const std::string digest = token.substr(0, bar);
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Recomputes the digest from website, salt and seconds joined in that order without
    // separators. The seconds have to be the same ones that follow the bar, or the two halves
    // would not match.
    EXPECT_EQ(digest, MD5Hash(Config::shared().serviceWebsite() + Config::shared().crypto().docLibrarySalt +
                              "1500000000"));
    EXPECT_EQ(Config::shared().crypto().docLibrarySalt.size(), 10u);

    clock().set(1500000000.2);
    EXPECT_EQ(HttpRequestManager::getLocalToken(), token) << "one second, one token";
    clock().set(1500000001.0);
    EXPECT_NE(HttpRequestManager::getLocalToken(), token);
}

class HttpRequestManagerWireTest : public DocLibraryFixture {};

TEST_F(HttpRequestManagerWireTest, GradeWordAndZoneFollowTheLatestLogin) {
    storeSchoolType(nlohmann::json(12));
    // The reference is taken once and used across several logins, so the values below have to be
    // read from the stored login on each call.
    const auto& manager = HttpRequestManager::defaultManager();
    EXPECT_EQ(manager.zone(), "9");
    const auto twelve = manager.gradeKey();
    ASSERT_TRUE(twelve.has_value());
    storeSchoolType(nlohmann::json("12"));
    EXPECT_EQ(manager.gradeKey(), twelve) << "number and text find the same entry";

    // A second user logs in with another school type: the library follows without a restart.
    storeSchoolType(nlohmann::json(16));
    // School type 16 lies in the range from 15 upward, hence "31", where 12 gave "9".
    EXPECT_EQ(manager.zone(), "31");
    EXPECT_NE(manager.gradeKey(), twelve);
}

TEST_F(HttpRequestManagerWireTest, KeywordSearchPostsWordOrTheGradeWord) {
    storeSchoolType(nlohmann::json(12));
    const auto gradeWord = HttpRequestManager::defaultManager().gradeKey().value();
    answer("search", {{"data", {{"docinfo", nlohmann::json::array()}}}});
    int answers = 0;
    // Shared by all four requests. Each is awaited before the next is sent, so the counter tells
    // exactly which answer has come.
    const auto count = [&](bool success, const std::optional<nlohmann::json>& reply) {
        EXPECT_TRUE(success);
        EXPECT_TRUE(reply.has_value());
        ++answers;
    };
    // The page number is different in every request and serves below as the key that matches a
    // recorded call with its arguments.
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion("数学", false, "0", std::nullopt, count);
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(std::nullopt, false, "1", std::nullopt, count);
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(std::nullopt, false, "2", std::string("15"), count);
    ASSERT_TRUE(waitUntil([&] { return answers == 3; }));
    // Neither a word nor a grade word still sends a well-formed request.
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(std::nullopt, false, "3", std::string("99"), count);
    ASSERT_TRUE(waitUntil([&] { return answers == 4; }));

    const auto searches = calls("search");
    ASSERT_EQ(searches.size(), 4u);
    std::map<std::string, std::string> wordOfPage;
    for (const auto& call : searches) {
        // The placeholder keeps a missing word field apart from an empty one; the last request has
        // to send the field, only empty.
        wordOfPage[call.field("pn").value()] = call.field("word").value_or("<none>");
        EXPECT_EQ(call.request.method, "POST");
        // The bar at index 32 follows a digest of 32 characters, so every search carries a token
        // of the usual form.
        EXPECT_EQ(call.field("token")->find('|'), 32u);
    }
    EXPECT_EQ(wordOfPage["0"], "数学");
    EXPECT_EQ(wordOfPage["1"], gradeWord);
    // School type 15 is given with this request and takes precedence over the stored 12.
    EXPECT_NE(wordOfPage["2"], gradeWord);
    EXPECT_FALSE(wordOfPage["2"].empty()) << "the page's own school type picks its grade word";
    EXPECT_EQ(wordOfPage["3"], "");
}

TEST_F(HttpRequestManagerWireTest, CategorySearchPostsToTheFilterWithItsOwnZoneWhileTheTreeKeepsTheStoredOne) {
    // The stored type 10 gives zone "8" and the search's own type 13 gives "9", so the two
    // requests below cannot be confused.
    storeSchoolType(nlohmann::json(10));
    answer("getclass", {{"data", nlohmann::json::object()}});
    answer("getsubject", {{"data", {{"docinfo", nlohmann::json::array()}}}});
    // A category search goes to whatever address was set last, so this has to come before the
    // request.
    HttpRequestManager::defaultManager().setCategorySearchUrl(
        HttpRequestManager::libraryUrl("getsubject?subject=s1&grade=g2&version=v3&stype=&token=abc%7C1"));

    int answers = 0;
    // A success adds 1 and a failure 100. The wait ends either way, and a total other than 2
    // reveals the failure.
    HttpRequestManager::requestCategoryInfo([&](bool success, const auto&) { answers += success ? 1 : 100; });
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
        std::nullopt, true, "1", std::string("13"), [&](bool success, const auto&) { answers += success ? 1 : 100; });
    ASSERT_TRUE(waitUntil([&] { return answers >= 2; }));
    EXPECT_EQ(answers, 2);

    EXPECT_EQ(fieldOfCalls("getclass", "zone"), std::vector<std::string>{"8"});
    const auto pages = calls("getsubject");
    ASSERT_EQ(pages.size(), 1u);
    const auto page = pages.begin();
    EXPECT_EQ(page->field("zone"), "9");
    EXPECT_EQ(page->field("pn"), "1");
    // The query of the address that was set stays as it was, with the bar in its token still
    // escaped.
    EXPECT_NE(page->request.target.find("token=abc%7C1"), std::string::npos);
}

TEST_F(HttpRequestManagerWireTest, FailuresReachTheCallerOnce) {
    // One request gets a body that is not JSON and the other an HTTP error. Both have to end as a
    // failure without a reply.
    answerWith("search", [](const ServerCall&) { return ServerReply::rawText("<html>busy</html>", "text/html"); });
    answerWith("getclass", [](const ServerCall&) { return ServerReply::httpError(502); });
    std::vector<std::string> outcomes;
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
        "x", false, "0", std::nullopt, [&](bool success, const std::optional<nlohmann::json>& reply) {
            outcomes.push_back(std::string("search ") + (success ? "ok" : "failed") + (reply ? " reply" : " none"));
        });
    HttpRequestManager::requestCategoryInfo([&](bool success, const std::optional<nlohmann::json>& reply) {
        outcomes.push_back(std::string("tree ") + (success ? "ok" : "failed") + (reply ? " reply" : " none"));
    });
    answer("operation", {{"ret", 0}});
    HttpRequestManager::postOperation_optype("d-1", "1");
    // postOperation_optype is given no callback, so its arrival is read from the server's recorded
    // calls.
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2 && calls("operation").size() == 1; }));
    // The two replies may land in either order, so the outcomes are sorted before the comparison.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"search failed none", "tree failed none"}));

    const auto operation = calls("operation").front();
    EXPECT_EQ(operation.field("doc_id"), "d-1");
    EXPECT_EQ(operation.field("optype"), "1");
    EXPECT_EQ(operation.token(), "token-2001") << "the account's extend travels with operations";
}

// Every request of the library's client, and every download through it, answers the account that sent it
// and nobody once that account has left: a good reply, a refusal, an HTTP failure and a download alike.
TEST_F(HttpRequestManagerWireTest, AReplyLandingAfterItsAccountLeftReachesNobody) {
    // Silence proves something only once the reply has landed. The fence supplies that moment,
    // where a wait for a callback would never end.
    ReplyFence replies;
    HttpRequestManager::useTransportForTesting(replies.transport());
    answer("search", {{"status", {{"code", 0}}}, {"data", {{"docinfo", nlohmann::json::array()}}}});
    // Both codes are non-zero, which makes this a refusal rather than a success.
    answer("gethasdownloadtimes", {{"status", {{"code", 7}}}, {"ret", 1}});
    answerWith("getclass", [](const ServerCall&) { return ServerReply::httpError(502); });
    servers.gateway.onPath("/files/a.pdf", [](const ServerCall&) { return ServerReply::rawText("%PDF", "application/pdf"); });
    struct Request {
        const char* name;
        std::function<void(int& heard)> send;
    };
    std::vector<std::shared_ptr<net::ResumableDownload>> transfers;  // kept running
    const Request requests[] = {
        {"a good search page",
         [](int& heard) {
             HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
                 "x", false, "0", std::nullopt, [&heard](bool, const std::optional<nlohmann::json>&) { ++heard; });
         }},
        {"a refused quota", [](int& heard) { HttpRequestManager::requestRestTimes(nullptr, [&heard] { ++heard; }); }},
        {"a failed category tree",
         [](int& heard) {
             HttpRequestManager::requestCategoryInfo([&heard](bool, const std::optional<nlohmann::json>&) { ++heard; });
         }},
        {"a download",
         [this, &transfers](int& heard) {
             transfers.push_back(DownloadManager::download_path_progress_success_failure(
                 servers.gateway.url("/files/a.pdf"), os::Sandbox::documents() / "owner", nullptr,
                 [&heard](const net::HttpResponse*) { ++heard; }, [&heard](const net::HttpError&) { ++heard; }));
         }},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        // The callbacks hold a reference to this local, so every reply has to be in before the
        // loop moves on to the next request.
        int heard = 0;
        request.send(heard);
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(heard, 1) << "the account that asked hears it";

        heard = 0;
        request.send(heard);
        // The account ends after the request has been sent and before its reply is awaited. The
        // first round, without this step, shows that the same request is otherwise heard exactly
        // once.
        AccountScope::end();
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(heard, 0) << "the next account hears nothing of it";
    }
}

}  // namespace
}  // namespace lumesca::test
