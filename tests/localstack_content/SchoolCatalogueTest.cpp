/*
 * Asks a local school stack for its catalogue content through the app's own API managers and
 * compares the replies with the seeded rows. SetUp logs in the seeded parent; a test then wraps an
 * API call in ask, which supplies the success and failure blocks and returns the reply as optional
 * JSON. valuesOf reduces a reply to one column, so a whole list is compared at once, order
 * included. Bag changes and reports are written to the store and stay there for the rest of the
 * test, even across restart(), so the order of the steps in those tests matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolSeed.h"
#include "SchoolStackFixture.h"
#include "api/HttpConnctionManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Bundle.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

HttpConnctionManager& catalogueApi() {
    return HttpConnctionManager::sharedInstance();
}

// The values under `key` of each element of the reply's array `list`.
std::vector<std::string> valuesOf(const std::optional<json>& reply, const char* list, const char* key) {
    // A missing reply, a refused one and a reply without the array all give an empty vector, the
    // same as an array with no rows. Where that difference matters, the tests assert accepted()
    // before they compare.
    std::vector<std::string> values;
    if (accepted(reply) && reply->contains(list)) {
        for (const auto& element : reply->at(list)) {
            // at() throws when a row lacks the key, so an incomplete row fails the test instead of
            // being passed over.
            const auto& value = element.at(key);
            // Strings are taken without their JSON quotes and other values as their JSON text, so
            // a position sent as 16 or as "16" compares equal to "16" in the expected lists.
            values.push_back(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return values;
}

class SchoolCatalogueTest : public SchoolStackFixture {
  protected:
    // A failed assertion here keeps GoogleTest from running the test body, so no test goes on
    // without a login. The second argument of logIn is "3" for the parent accounts and "1" for the
    // teacher.
    void SetUp() override {
        SchoolStackFixture::SetUp();
        ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    }
};

TEST_F(SchoolCatalogueTest, TheHomeTabsAdsAppsAndNewsComeFromTheSchool) {
    // The types are one comma-separated string, so a single request can ask for several kinds of
    // ads.
    const auto ads = [&](const std::string& types) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getRollAds_successBlock_failedBolck(types, std::move(success), std::move(failure));
        });
    };
    EXPECT_EQ(valuesOf(ads("2"), "data", "title"), (std::vector<std::string>{"教师节快乐", "亲子阅读月"}));
    EXPECT_EQ(valuesOf(ads("5"), "data", "action"), std::vector<std::string>{"activity"})
        << "the parent's one banner opens the shake campaign and stays in view";
    EXPECT_EQ(valuesOf(ads("16,17"), "data", "position"), (std::vector<std::string>{"16", "17"}));
    EXPECT_EQ(valuesOf(ads("3,6"), "data", "title"),
              (std::vector<std::string>{"新学期教学资源", "寒假好书推荐"}));
    // Neither a trailing comma nor an empty list widens the choice to the ads of other types.
    EXPECT_TRUE(valuesOf(ads("1,"), "data", "title").empty());
    EXPECT_TRUE(valuesOf(ads(""), "data", "title").empty());

    const auto events = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getEvensWithSuccessBlock_failedBolck(std::move(success), std::move(failure));
    });
    EXPECT_EQ(valuesOf(events, "data", "end_time"), std::vector<std::string>{"2026-09-30 23:59:59"})
        << "only an event that is over, so no login is greeted by one";

    const auto hot = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getMyAppListWithAppType_SuccessBlock_failedBlock("1", std::move(success),
                                                                        std::move(failure));
    });
    EXPECT_EQ(valuesOf(hot, "data", "name"),
              (std::vector<std::string>{"口算天天练", "英语听写", "阅读打卡", "口语评测"}));

    // The page size comes first and the page second, and pages count from 1.
    const auto news = [&](std::int64_t pageSize, std::int64_t page) {
        return valuesOf(ask([&](SuccessBlock success, FailedBlock failure) {
                            catalogueApi().gettopicinfolist_withPages_successedBlock_failedBolck(
                                pageSize, page, std::move(success), std::move(failure));
                        }),
                        "msglist", "topic_title");
    };
    EXPECT_EQ(news(10, 1), (std::vector<std::string>{"寒假安全提示", "开学通知：新学期安排"}));
    // With one row a page, page 2 skips the first title and gives the second. With ten rows a
    // page, page 2 would start after ten rows, but there are just two, so the next check finds it
    // empty.
    EXPECT_EQ(news(1, 2), std::vector<std::string>{"开学通知：新学期安排"});
    EXPECT_TRUE(news(10, 2).empty());
}

TEST_F(SchoolCatalogueTest, TheAppCentreListsPagesAndDetailsApps) {
    // With the period, user type and pay state left empty, the list still includes the three paid
    // apps that are looked at one by one below.
    const auto page = [&](const std::string& number) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getAppListNewWithPage_period_user_type_pay_state_successBlock_failedBlock(
                number, "", "", "", std::move(success), std::move(failure));
        });
    };
    EXPECT_EQ(
        valuesOf(page("1"), "data", "id"),
        (std::vector<std::string>{"2242", "3001", "3181", "4001", "4002", "4003", "4101", "4102", "4103"}))
        << "most used first";
    EXPECT_TRUE(valuesOf(page("2"), "data", "id").empty());
    // Page 2 is empty, so nine rows for "x" can only come from falling back to the first page.
    EXPECT_EQ(valuesOf(page("x"), "data", "id").size(), 9U) << "a malformed page is the first";

    // The details come as an array under "data" with the app as its one element, which is why
    // valuesOf can read them like a list.
    const auto detail = [&](const std::string& id) {
        return ask([&](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getAppDetailWithAppID_successBlock_failedBlock(id, std::move(success),
                                                                          std::move(failure));
        });
    };
    EXPECT_EQ(valuesOf(detail("4003"), "data", "name"), std::vector<std::string>{"古诗词"});

    // A paid app in each of its states, as the app centre marks them and the detail page offers them:
    // ordered (unsubscribe), not ordered (order or try), ordered and run out (renew).
    struct PaidCase {
        const char* id;
        // 1 where the app has been ordered, even if the order has since run out, and 2 where it
        // has not.
        int orderMode;
        // 1 marks an order that has run out. App 4103 therefore has order mode 1 and overdue 1 at
        // the same time.
        int overdue;
        // Tells whether the reply carries invalid_time at all; the test looks at the field's
        // presence and not at its value.
        bool renewable;
    };
    for (const PaidCase& paid :
         {PaidCase{"4101", 1, 0, false}, PaidCase{"4102", 2, 0, false}, PaidCase{"4103", 1, 1, true}}) {
        SCOPED_TRACE(paid.id);
        const auto reply = detail(paid.id);
        // The size is checked before element 0 is read. The failure message tests the reply again
        // because it may hold nothing to dump.
        ASSERT_TRUE(reply && (*reply)["data"].size() == 1) << (reply ? reply->dump() : "no reply");
        const json& app = (*reply)["data"][0];
        // A field that is missing reads as 0. That fails the checks of inapp_mode, source_id and
        // order_mode, whose expected values are never 0, while for overdue it means the same as
        // not overdue.
        EXPECT_EQ(app.value("inapp_mode", 0), 1);
        EXPECT_EQ(app.value("source_id", 0), 2);
        EXPECT_EQ(app.value("order_mode", 0), paid.orderMode);
        EXPECT_EQ(app.value("overdue", 0), paid.overdue);
        EXPECT_EQ(app.contains("invalid_time"), paid.renewable);
    }
    // The last id starts with 4003, which exists. Refusing it shows that the text is neither cut
    // off after its digits nor run as part of a query.
    for (const char* unknown : {"9999", "", "4003 OR 1=1"}) {
        SCOPED_TRACE(unknown);
        const auto refused = detail(unknown);
        // A refusal is still a reply: it has to arrive and carry the result "0", so silence does
        // not pass for one.
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->value("result", ""), "0") << refused->dump();
    }
}

TEST_F(SchoolCatalogueTest, TheCourseShopAndTheCityChannelServeTheirRows) {
    const auto courses = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getIndexDataWithType_zhyjyear_successBlock_failedBlock("1", "", std::move(success),
                                                                              std::move(failure));
    });
    EXPECT_EQ(valuesOf(courses, "recommendations", "res_name"),
              (std::vector<std::string>{"三年级数学思维训练", "小学英语自然拼读", "作文入门十讲"}));
    // The coaching and deciphering pages open on a banner over one course of each subject; the other pages
    // of the shop read neither.
    for (const char* type : {"1", "3", "2"}) {
        SCOPED_TRACE(type);
        // The string_view makes == compare the characters; between two char pointers it would
        // compare addresses.
        const bool subjectPage = std::string_view(type) != "2";
        const auto combos = ask([type](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getIndexDataWithType_zhyjyear_successBlock_failedBlock(
                type, "", std::move(success), std::move(failure));
        });
        // For type "2" both lists are expected to be empty, which a refused reply would give as
        // well, so acceptance has to be settled first.
        ASSERT_TRUE(accepted(combos));
        EXPECT_EQ(
            valuesOf(combos, "resources", "subject"),
            subjectPage ? (std::vector<std::string>{"语文", "数学", "英语"}) : std::vector<std::string>{});
        // Ids and subjects are read from the same rows, so the two lists line up: c103 is 语文, c101
        // is 数学 and c102 is 英语. The bag test relies on the same pairs.
        EXPECT_EQ(
            valuesOf(combos, "resources", "res_id"),
            subjectPage ? (std::vector<std::string>{"c103", "c101", "c102"}) : std::vector<std::string>{});
        const std::string banner = combos->value("pic_path", "");
        // A subject page needs both the /art/ folder and the .png ending. For the other page it is
        // enough that one of them is absent, as with an empty or missing pic_path.
        EXPECT_EQ(banner.find("/art/") != std::string::npos && banner.ends_with(".png"), subjectPage)
            << banner;
    }

    const auto localNews = [&](const std::string& page, const std::string& pageSize) {
        return valuesOf(
            ask([&](SuccessBlock success, FailedBlock failure) {
                catalogueApi().getLocalNewsWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
                    "1", page, pageSize, std::move(success), std::move(failure));
            }),
            "data", "name");
    };
    EXPECT_EQ(localNews("1", "2"), (std::vector<std::string>{"全市中小学冬季运动会", "科技馆周末亲子活动"}))
        << "the latest first";
    // Page 1 took two rows, so page 2 of the same size starts at the third and finds only that
    // one.
    EXPECT_EQ(localNews("2", "2"), std::vector<std::string>{"市图书馆开放少儿阅览室"});
    EXPECT_EQ(localNews("1", "-5").size(), 1U) << "a page is at least one row";

    const auto home = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getHomeInfoWithCityID_successedBlock_failedBolck("1", std::move(success),
                                                                        std::move(failure));
    });
    // The home page opens with the same two items, in the same order, as the first page of two in
    // the news list above.
    EXPECT_EQ(valuesOf(home, "local_news", "name"),
              (std::vector<std::string>{"全市中小学冬季运动会", "科技馆周末亲子活动"}));
    EXPECT_EQ(valuesOf(home, "local_activity", "name"),
              (std::vector<std::string>{"小小科学家", "亲子绘本共读", "冬季亲子长跑"}));
    EXPECT_EQ(valuesOf(home, "hot_resource", "name").size(), 3U);
    // The second "1" is the page size: it cuts the answer to one activity, although the home page
    // above lists three.
    const auto activities = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getRunningLocalActivityWithWithCityID_WithPageSize_successedBlock_failedBolck(
            "1", "1", std::move(success), std::move(failure));
    });
    EXPECT_EQ(valuesOf(activities, "data", "content"),
              std::vector<std::string>{"科技馆动手实验，限30组家庭。"});
    const auto cityAds = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().getCityRollAdsWithCityID_successedBlock_failedBolck("1", std::move(success),
                                                                           std::move(failure));
    });
    EXPECT_EQ(valuesOf(cityAds, "data", "title"), std::vector<std::string>{"城市少儿阅读节"});
}

TEST_F(SchoolCatalogueTest, TheBagHoldsTheCartTheBoughtCoursesAndTheNotesByUserAndSubject) {
    // A word other than "cart" or "bought" asks for the notes. Each use sends a new request, so
    // the answer reflects the changes made just before it.
    const auto bag = [](const std::string& which) {
        return ask([&which](SuccessBlock success, FailedBlock failure) {
            auto& api = catalogueApi();
            if (which == "cart") {
                api.getNobuyList_failedBlock(std::move(success), std::move(failure));
            } else if (which == "bought") {
                api.getBoughtList_failedBlock(std::move(success), std::move(failure));
            } else {
                api.getNoteList_failedBlock(std::move(success), std::move(failure));
            }
        });
    };
    const auto cart = bag("cart");
    // The list is read by subject title, not by course: 语文 stands for c103 and 英语 for c102, while
    // the bought c101 appears as 数学 in the other list.
    EXPECT_EQ(valuesOf(cart, "list", "retitle"), (std::vector<std::string>{"语文", "英语"}));
    EXPECT_EQ(valuesOf(bag("bought"), "list", "retitle"), std::vector<std::string>{"数学"});
    const auto notes = bag("notes");
    // The at() calls on the next line throw if the list is missing, so the reply has to be
    // accepted before it is opened.
    ASSERT_TRUE(accepted(notes));
    EXPECT_EQ(notes->at("list")[0].at("video_note")[0].value("content", ""), "第二讲的画图法适合孩子。");

    // One API call serves both directions: the flag "1" drops the courses and the flag "0", used
    // by add below, puts them in, whatever the method's name suggests.
    const auto remove = [](const std::string& ids) {
        return ask([&ids](SuccessBlock success, FailedBlock failure) {
            catalogueApi().deleteNobuyWithNId_flag_successBlock_failedBlock(ids, "1", std::move(success),
                                                                            std::move(failure));
        });
    };
    // A bought course is not the cart's to drop.
    EXPECT_TRUE(accepted(remove("c103,c101")));
    // Of "c103,c101" only c103 was in the cart. It is gone, and c101 neither made the request fail
    // nor left the bought list.
    EXPECT_EQ(valuesOf(bag("cart"), "list", "retitle"), std::vector<std::string>{"英语"});
    EXPECT_EQ(valuesOf(bag("bought"), "list", "retitle"), std::vector<std::string>{"数学"});
    // An empty id list is refused; it does not stand for the whole cart.
    EXPECT_FALSE(accepted(remove("")));

    // The course page's bag button adds with the flag "0"; the page then shows the course in the bag.
    const auto coursePage = [](const std::string& id) {
        return ask([&id](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
                "1", id, "", "", std::move(success), std::move(failure));
        });
    };
    const auto add = [](const std::string& ids) {
        return ask([&ids](SuccessBlock success, FailedBlock failure) {
            catalogueApi().deleteNobuyWithNId_flag_successBlock_failedBlock(ids, "0", std::move(success),
                                                                            std::move(failure));
        });
    };
    const auto before = coursePage("c103");
    ASSERT_TRUE(accepted(before));
    EXPECT_EQ(before->value("title", ""), "作文入门十讲");
    // The default -1 lies outside the two answers 0 and 1, so a missing field cannot pass for "not
    // in the bag".
    EXPECT_EQ(before->value("inmybag", -1), 0);
    EXPECT_EQ(before->at("knowledges").size(), 2U);
    EXPECT_TRUE(accepted(add("c103")));
    EXPECT_TRUE(accepted(add("c103"))) << "a course already in the bag stays there once";
    EXPECT_EQ(valuesOf(bag("cart"), "list", "retitle"), (std::vector<std::string>{"语文", "英语"}));
    const auto after = coursePage("c103");
    ASSERT_TRUE(accepted(after));
    EXPECT_EQ(after->value("inmybag", -1), 1);
    EXPECT_EQ(after->value("mybag_num", ""), "1");
    EXPECT_EQ(coursePage("c101")->value("isbuy", -1), 1) << "a bought course is bought";
    EXPECT_FALSE(accepted(add("c999"))) << "a course the shop does not have";
    EXPECT_FALSE(accepted(coursePage("c999")));
    // Dropping c103 once more leaves a cart that differs from the seeded one, which held 语文 and
    // 英语. The last check after the restart can thus tell a kept cart from a freshly seeded one.
    ASSERT_TRUE(accepted(remove("c103")));

    restart();
    ASSERT_TRUE(logIn("13800000012", "3"));
    EXPECT_TRUE(valuesOf(bag("cart"), "list", "retitle").empty()) << "another family's bag is its own";
    ASSERT_TRUE(logIn(localstack::kSeedParentAccount, "3"));
    EXPECT_EQ(valuesOf(bag("cart"), "list", "retitle"), std::vector<std::string>{"英语"});
}

TEST_F(SchoolCatalogueTest, TheDocumentLibrarySearchesTitlesLiterallyAndTellsTheDownloadsLeft) {
    // The manager's state is static and outlives a test, so it is reset here and again at the end.
    HttpRequestManager::resetForTesting();
    const auto titles = [](const std::string& word, const std::string& page) {
        // Stays without a value until the completion runs, which keeps "no answer yet" apart from
        // "no titles found".
        std::optional<std::vector<std::string>> found;
        HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
            word, false, page, std::nullopt, [&found](bool success, const std::optional<json>& reply) {
                // The value is set before success is looked at, so a failed request also ends the
                // wait below, with an empty list.
                found.emplace();
                const auto* documents = success && reply ? &reply->at("data").at("docinfo") : nullptr;
                // The conditional yields a json by value, and the range-for keeps that temporary
                // alive for the whole loop.
                for (const auto& document : documents ? *documents : json::array()) {
                    found->push_back(document.value("title", ""));
                }
            });
        runMainLoopUntil([&found] { return found.has_value(); });
        // The placeholder makes a request that never completed fail the checks for an empty list
        // too.
        return found.value_or(std::vector<std::string>{"no reply"});
    };
    EXPECT_EQ(titles("一年级", "0"), (std::vector<std::string>{"一年级语文上册教案", "一年级数学口算题卡"}));
    EXPECT_TRUE(titles("一年级", "1").empty()) << "pages count from 0";
    // As an SQL LIKE pattern "%" would match each title, so an empty result shows that it is
    // looked up as a plain character.
    EXPECT_TRUE(titles("%", "0").empty()) << "the word is matched literally";

    std::optional<json> rest;
    HttpRequestManager::requestRestTimes([&rest](const json& reply) { rest = reply; });
    ASSERT_TRUE(runMainLoopUntil([&rest] { return rest.has_value(); }));
    EXPECT_EQ(rest->value("resttimes", -1), 5);
    HttpRequestManager::resetForTesting();
}

TEST_F(SchoolCatalogueTest, ReportsAreKeptForTheirUserAndTheRunningBuildIsTheNewest) {
    ASSERT_TRUE(accepted(ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().rebind_failedBolck("channel-7", std::move(success), std::move(failure));
    })));
    ASSERT_TRUE(accepted(ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().statisticsData_Time_Desid_successBlock_failedBolck(
            "3", "2026-12-12", "4001", std::move(success), std::move(failure));
    })));
    std::vector<std::string> kept;
    // The reports are read straight from the database.
    store().reading([&kept](SqliteConnection& connection) {
        // User, command and fields are joined into one string, so a whole row is compared at a
        // time, and ordering by id fixes the sequence of the rows.
        connection.query("SELECT user_id || ' ' || command || ' ' || fields FROM reports ORDER BY id",
                         [&kept](const SqliteStatement& row) {
                             kept.push_back(row.text(0));
                             return true;
                         });
    });
    // The keys inside the fields are in alphabetical order, not in that of the arguments: the call
    // passed type 3, then the time, then 4001. Both rows carry the user id of the parent who is
    // logged in.
    EXPECT_EQ(kept, (std::vector<std::string>{
                        R"(6001 push_login {"deviceid":"channel-7","devicetype":"2"})",
                        R"(6001 statisticsData {"desid":"4001","time":"2026-12-12","type":"3"})",
                    }));

    const auto version = ask([](SuccessBlock success, FailedBlock failure) {
        catalogueApi().checkVersionSuccessedBlock_failedBolck(std::move(success), std::move(failure));
    });
    ASSERT_TRUE(accepted(version));
    // The expected value is read from the running bundle, so the check holds when the build number
    // changes.
    EXPECT_EQ(version->at("data").value("versionCode", ""), os::Bundle::main().build());
    EXPECT_EQ(version->at("data").value("update", ""), "0");

    // Asks anew each time for whoever is logged in, so the same lambda serves the parent first and
    // the teacher after the switch.
    const auto experience = [] {
        const auto reply = ask([](SuccessBlock success, FailedBlock failure) {
            catalogueApi().getExp_failedBlock(std::move(success), std::move(failure));
        });
        return reply ? reply->value("desc", "") : "no reply";
    };
    EXPECT_EQ(experience(), "0") << "a parent has none";
    ASSERT_TRUE(logIn(localstack::kSeedTeacherAccount, "1"));
    EXPECT_EQ(experience(), "120");
}

}  // namespace
}  // namespace lumesca::test
