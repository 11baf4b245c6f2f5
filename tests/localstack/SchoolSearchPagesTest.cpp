/*
 * Checks the stack's school search from the client's side: its pages are fetched, laid out by the
 * client's own web page code and read as tap targets, and its grade and item lists are requested
 * through the client's gateway calls. The page test follows the links it finds, from the areas to
 * one area's schools, and then parses the script call that hands a chosen school back to the
 * client. The school id found there, 101, is the one the grades are asked for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "StackFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageScriptCall.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// The school search page as the client's web view lays it out, its tap targets read by what they say.
class SchoolSearchPagesTest : public StackFixture {
  protected:
    // Targets exist for a page that has been laid out, so layout() comes before targets(). A
    // failed fetch is recorded but does not stop the function, and the targets then come from
    // whatever body arrived.
    std::vector<ui::WebPageTarget> targetsOf(const std::string& url) {
        const auto response = pages_.fetch(net::HttpRequest::get(url), kRealTimeCeilingSeconds);
        EXPECT_TRUE(response.succeeded()) << url << ": " << response.status;
        ui::WebPage page(response.body, url);
        page.layout({375, 603});
        return page.targets();
    }

    // The text must match in full, and the first match in the page's order wins; nothing is
    // returned when no target says it.
    static std::optional<ui::WebPageTarget> targetSaying(const std::vector<ui::WebPageTarget>& targets,
                                                         const std::string& text) {
        for (const auto& target : targets) {
            if (target.text == text) {
                return target;
            }
        }
        return std::nullopt;
    }

    nlohmann::json gatewayReply(const std::function<void(Outcome&)>& send) {
        Outcome outcome;
        send(outcome);
        EXPECT_TRUE(waitFor(outcome));
        // Without a reply this is a null value, on which contains() is false, so the callers'
        // assertions fail with a message instead of an exception.
        return outcome.reply.value_or(nlohmann::json());
    }

    // Serves as the address to fetch and as the base of the expected links: area 1 is this address
    // followed by ?area=1.
    std::string searchPage() const {
        return stack_->apiServers().gateway.url("/Tarnwell/ucenter/html5/indexNew");
    }

    net::HttpClient pages_;
};

TEST_F(SchoolSearchPagesTest, AnAreaTappedLeadsToItsSchoolsAndATappedSchoolIsHandedToTheClient) {
    const auto areas = targetsOf(searchPage());
    const auto area = targetSaying(areas, "城关区");
    ASSERT_TRUE(area && area->request) << "an area is a link";
    EXPECT_EQ(area->request->url, searchPage() + "?area=1");
    const auto nearby = targetSaying(areas, "附近学校");
    ASSERT_TRUE(nearby && nearby->request);
    EXPECT_TRUE(nearby->request->url.ends_with("undefined")) << "the address the client refuses";

    // Fetches the address taken from the tapped area, not one built here, so a wrong link would
    // fail this step too.
    const auto schools = targetsOf(area->request->url);
    const auto school = targetSaying(schools, "实验小学");
    ASSERT_TRUE(school);
    // A school carries a script in place of a link; parsing it gives the function name and its
    // arguments, the school's id and name, both as strings.
    const auto call = ui::WebPageScriptCall::parse(school->script);
    ASSERT_TRUE(call) << school->script;
    EXPECT_EQ(call->function, "toRegisterInviteSchool");
    EXPECT_EQ(call->arguments, (std::vector<std::string>{"101", "实验小学"}));
    EXPECT_FALSE(targetSaying(schools, "新区第一小学")) << "another area's school";
    const auto back = targetSaying(schools, "其他地区");
    ASSERT_TRUE(back && back->request);
    EXPECT_EQ(back->request->url, searchPage());

    EXPECT_EQ(pages_.fetch(net::HttpRequest::get(searchPage() + "?area=9"), kRealTimeCeilingSeconds).status,
              404);
    // Counted after the 404 above, which is an answer in its own right and must not add to the
    // number.
    EXPECT_EQ(unansweredCount(), 0U);
}

TEST_F(SchoolSearchPagesTest, TheChosenSchoolsGradesAndTheRolesItemsComeAsTheClientReadsThem) {
    const auto grades = gatewayReply([](Outcome& o) {
        client().queryGradeAndClassWithSchool_id_successedBlock_failedBolck("101", o.success(), o.failure());
    });
    ASSERT_TRUE(grades.contains("gradeList")) << grades.dump();
    EXPECT_EQ(grades["gradeList"][0]["name"], "一年级");
    // Class 31 is also the class the teacher's notice is sent to in the stack's other tests.
    EXPECT_EQ(grades["gradeList"][0]["classList"][0]["id"], "31");

    // Each role's type is paired with the first item expected for it: a subject for "1", a family
    // relation for "2".
    const std::vector<std::pair<const char*, const char*>> roles{{"1", "语文"}, {"2", "爸爸"}};
    for (const auto& role : roles) {
        const char* type = role.first;
        SCOPED_TRACE(type);
        const auto items = gatewayReply([type](Outcome& o) {
            client().getItemInfoList_Grade_successedBlock_failedBlock(type, "1", o.success(), o.failure());
        });
        ASSERT_TRUE(items.contains("list")) << items.dump();
        EXPECT_EQ(items["list"][0]["name"], role.second);
    }
}

}  // namespace
}  // namespace lumesca::test
