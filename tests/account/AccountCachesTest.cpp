/*
 * Checks how the province and class list helpers fill and keep their caches, and how the success
 * rules read the codes of a reply. The cache tests set an answer on a loopback server, ask through
 * the shared helper, run the main loop until the callback has come, and then compare the value
 * handed on with the cache or the number of calls. The rules are plain functions of a JSON value,
 * so their test needs neither server nor login.
 */
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/AccountReply.h"
#include "api/ReplyStatus.h"
#include "account/ClassListHelper.h"
#include "account/SkolvaProviceHelper.h"

namespace lumesca {
namespace {

using nlohmann::json;
using test::ServerReply;

constexpr const char* kProvincesPath = "/Tarnwell/interfaces/common/getprovinces";
constexpr const char* kClassesPath = "/Tarnwellapi/api/user/classes";

class AccountCachesTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        // The shared helper outlives a single test, so its list is set to null here; the province
        // helper is reset by the base fixture.
        ClassListHelper::shareHelper().setClassList(json());
    }

    // Asks for the provinces and runs the loop until the callback has answered.
    std::optional<json> askProvinces() {
        bool answered = false;
        std::optional<json> provinces;
        SkolvaProviceHelper::shareHelper().getProvice([&](const std::optional<json>& list) {
            answered = true;
            provinces = list;
        });
        // ASSERT_TRUE cannot stand in a function that returns a value. A timeout is therefore
        // recorded as a failure and nullopt goes back to the caller.
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return provinces;
    }
};

TEST_F(AccountCachesTest, ProvincesAreAskedOnceAndThenAnsweredFromTheCache) {
    const json list = json::array({{{"id", "1"}, {"name", "北京"}}});
    servers.legacyInterfaces.onPath(kProvincesPath, [list](const test::ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"province_list", list}});
    });

    EXPECT_EQ(askProvinces(), list);
    EXPECT_EQ(askProvinces(), list);
    // Two questions but one call: the second answer came from the cache.
    EXPECT_EQ(servers.legacyInterfaces.callCount(), 1U);
}

// The province reply is read whole: what it carries under "province_list" is kept, whatever code it has or
// lacks.
TEST_F(AccountCachesTest, AProvinceReplyIsKeptWithoutReadingACode) {
    const json list = json::array({{{"id", "2"}, {"name", "上海"}}});
    const json replies[] = {
        {{"province_list", list}},
        {{"result", "0"}, {"ret", "-1"}, {"province_list", list}},
    };
    for (const json& reply : replies) {
        SCOPED_TRACE(reply.dump());
        // Without this reset the second round would be answered with the list cached by the first,
        // and its reply would not be read at all.
        SkolvaProviceHelper::shareHelper().resetForTesting();
        servers.legacyInterfaces.onPath(kProvincesPath,
                                        [reply](const test::ServerCall&) { return ServerReply::encrypted(reply); });

        EXPECT_EQ(askProvinces(), list);
        EXPECT_EQ(SkolvaProviceHelper::shareHelper().provinces(), list);
    }
}

TEST_F(AccountCachesTest, AFailedProvinceRequestAnswersNothingAndIsAskedAgain) {
    servers.legacyInterfaces.onPath(kProvincesPath,
                                    [](const test::ServerCall&) { return ServerReply::httpError(500); });

    EXPECT_EQ(askProvinces(), std::nullopt);
    EXPECT_EQ(askProvinces(), std::nullopt);
    // A failure leaves nothing in the cache, so the second question has to reach the server again.
    EXPECT_EQ(servers.legacyInterfaces.callCount(), 2U);
    EXPECT_FALSE(SkolvaProviceHelper::shareHelper().provinces());
}

TEST_F(AccountCachesTest, ClassListsReplaceTheCacheAndOtherValuesStillReachTheCompletion) {
    logInAs("13800000001", "1001");
    json reply;
    // The handler reads `reply` by reference when a call arrives, so a round only has to assign it
    // before it loads.
    servers.apiServer.onPath(kClassesPath,
                             [&reply](const test::ServerCall&) { return ServerReply::plain(reply); });
    auto& helper = ClassListHelper::shareHelper();
    const json classes = json::array({{{"id", "c1"}}});

    struct Case {
        json reply;
        bool forced;
        json handedOn;
        json cacheAfter;
    };
    // The rounds build on each other, as the cache is not cleared between them. Round 2 hands on
    // the text "not a list" while the cache keeps the classes of round 1. Round 3 replaces them
    // with an empty list, which is a valid list. Round 4 has no object as its body, so the
    // completion gets null and the empty list stays.
    const Case cases[] = {
        {{{"result", "1"}, {"body", {{"classes", classes}}}}, true, classes, classes},
        {{{"ret", "0"}, {"body", {{"classes", "not a list"}}}}, true, "not a list", classes},
        {{{"ret", 0}, {"body", {{"classes", json::array()}}}}, false, json::array(), json::array()},
        {{{"ret", 0}, {"body", "no classes"}}, false, json(), json::array()},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reply.dump());
        reply = testCase.reply;
        std::optional<json> handedOn;
        const auto completion = [&](const json& list) { handedOn = list; };
        if (testCase.forced) {
            helper.loadDataForce(completion);
        } else {
            // Round 3 comes this way with classes still cached and yet expects the new empty list,
            // so an unforced load must ask the server too.
            helper.loadData(completion);
        }
        ASSERT_TRUE(waitUntil([&] { return handedOn.has_value(); }));
        EXPECT_EQ(servers.apiServer.lastCall(kClassesPath)->field("id"), "1001");
        EXPECT_EQ(*handedOn, testCase.handedOn);
        EXPECT_EQ(helper.classList(), testCase.cacheAfter);
    }
}

// A reply without a code is no success where a code is read, and no refusal where the server answers
// without one.
TEST(AccountReplyTest, SuccessRules) {
    struct Case {
        json reply;
        bool success;
        bool numericRetZero;
        bool refused;
    };
    // One good code is enough: "result" "0" with "ret" "0" is a success. Only a JSON number counts
    // as a numeric zero, so 0 and 0.0 do, but "0" and false do not. An object without a code is
    // neither success nor refusal, while null or an array counts as refused.
    const Case cases[] = {
        {{{"result", "1"}}, true, false, false},
        {{{"result", 1}}, true, false, false},
        {{{"ret", "0"}}, true, false, false},
        {{{"ret", 0}}, true, true, false},
        {{{"ret", 0.0}}, true, true, false},
        {{{"result", "0"}, {"ret", -1}}, false, false, true},
        {{{"result", "0"}, {"ret", "0"}}, true, false, false},
        {{{"ret", "1"}}, false, false, true},
        {{{"ret", false}}, true, false, false},
        {json(), false, false, true},
        {json::array({1}), false, false, true},
        {{{"msg", "ok"}}, false, false, false},
        {json::object(), false, false, false},
    };
    for (const auto& [reply, success, numericRetZero, refused] : cases) {
        EXPECT_EQ(isReplySuccess(reply), success) << reply.dump();
        EXPECT_EQ(isNumericRetZero(reply), numericRetZero) << reply.dump();
        EXPECT_EQ(isReplyRefused(reply), refused) << reply.dump();
    }
}

}  // namespace
}  // namespace lumesca
