/*
 * Fetches web pages straight from the local stack over HTTP and checks what comes back. A table
 * pairs each ready-made request with the title and text its page must hold, and one loop sends
 * them in turn through the fixture's own HTTP client. After the loop the stack's count of
 * unanswered requests must still be zero, and the client configuration must name the host the
 * pages came from. A second test asks for articles that cannot be found and expects a 404 for
 * each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StackFixture.h"
#include "api/RequestSignature.h"
#include "foundation/DES3Util.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

class StackWebPagesTest : public StackFixture {
  protected:
    // The request is taken by value: a case in a const table is copied and stays intact, while a
    // temporary is moved through. The shared ceiling bounds the wait for a page.
    net::HttpResponse fetchPage(net::HttpRequest request) {
        return pages_.fetch(std::move(request), kRealTimeCeilingSeconds);
    }

    // Separate from the fixture's client(), so a page's status, type and body are checked as they
    // arrive, with no reply decoding between.
    net::HttpClient pages_;
};

// Every page the client opens by address, asked for as its web views ask: each is HTML with its own title
// and text, and none is named on the log as unanswered.
TEST_F(StackWebPagesTest, EveryPageTheClientOpensByAddressIsServedAsAPage) {
    const auto& servers = stack_->apiServers();
    // Builds the param of the city pages: for "603", the teacher's id, a comma and 603 are
    // encrypted together. The result is form-encoded last, so that no character in it can be read
    // as query syntax.
    const auto cityParam = [](const std::string& itemId) {
        return net::formEncodeComponent(
            DES3Util::encryptWithAds(std::string(localstack::kSeedTeacherId) + "," + itemId));
    };
    const auto signedPage = [](const std::string& url) {
        // As the app's web container posts a page that needs the user: a form signed the pages' way.
        const ApiFields form = addAdsSigdic({{"extend", "c2Vzc2lvbg=="}, {"origin", "ios,4.2.0"}});
        return net::HttpRequest::postForm(url, form);
    };
    struct Case {
        std::string what;
        // Built in full beforehand, so plain GETs and the signed POST go through the same loop.
        net::HttpRequest request;
        std::string title;
        // Tells apart pages that share a title: both timetables are titled 课程表, but only the
        // class's must contain 一年级1班课程表.
        std::string text;
    };
    const std::vector<Case> cases{
        {"the teacher's timetable",
         net::HttpRequest::get(
             servers.gateway.url("/Tarnwell/ucenter/appsyllabus/appKcb?userId=5001&userType=1")),
         "课程表", "我的课程表"},
        {"a class's timetable",
         net::HttpRequest::get(servers.gateway.url(
             "/Tarnwell/ucenter/appsyllabus/appKcbByClass?userId=6001&userType=3&&classId=31")),
         "课程表", "一年级1班课程表"},
        {"the second-parent offer, signed",
         signedPage(servers.gateway.url("/Tarnwell/ucenter/appsyllabus/secondFamilyList")),
         "第二个家长开通有礼", "活动规则"},
        {"the prize centre",
         net::HttpRequest::get(servers.gateway.url("/Tarnwell/resource/prizeCenter/index")), "领奖中心",
         "领奖说明"},
        {"the experience page",
         net::HttpRequest::get(servers.gateway.url("/Tarnwell/ucenter/experience/index?userId=5001")),
         "经验值", "如何获得经验值"},
        {"a featured article",
         net::HttpRequest::get(
             servers.gateway.url("/Tarnwell/api/client/h5detailview?aid=502&usertype=1&userid=5001")),
         "资讯详情", "寒假安全提示"},
        {"a city news item",
         net::HttpRequest::get(
             servers.gateway.url("/Tarnwell/resource/cityChannel/infoDetail?param=" + cityParam("603"))),
         "资讯详情", "全市中小学冬季运动会"},
        {"a city activity",
         net::HttpRequest::get(
             servers.gateway.url("/Tarnwell/resource/cityChannel/activityDetail?param=" + cityParam("701"))),
         "活动详情", "周六上午市图书馆，欢迎报名。"},
        {"the promotion page",
         net::HttpRequest::get(servers.gateway.url("/Tarnwell/api/terminalOpt/toZTC?userId=5001&userType=1")),
         "家校直通车", "立即开通"},
        {"an app's payment page",
         net::HttpRequest::get(servers.gateway.url("/Tarnwell/api/pay/h5/app?extend=abc")), "订购确认",
         "确认订购"},
        {"the membership page", net::HttpRequest::get(servers.gateway.url("/Tarnwell/kxzx_static.html")),
         "详情", "会员权益"},
        {"the call plan's explanation",
         net::HttpRequest::get(servers.webPages.url("/Tarnwell/html/ucenter/callamend/pop.html")), "资费说明",
         "亲情通话资费说明"},
        {"the class-network introduction",
         net::HttpRequest::get(servers.webPages.url("/quinta/dzxy/khd_dzxy_teacher.jsp")), "Lattice通话",
         "服务介绍"},
    };
    for (const auto& page : cases) {
        SCOPED_TRACE(page.what);
        const auto response = fetchPage(page.request);
        // A failed fetch ends the whole test here, as the checks below need a body; those only
        // record a failure and let the next page run.
        ASSERT_TRUE(response.succeeded()) << response.status << " " << response.body;
        EXPECT_EQ(response.mimeType(), "text/html");
        // The tags are part of the search, so the title must match whole: 我的课程表 would not pass for
        // 课程表.
        EXPECT_NE(response.body.find("<title>" + page.title + "</title>"), std::string::npos);
        EXPECT_NE(response.body.find(page.text), std::string::npos) << response.body;
    }
    EXPECT_EQ(unansweredCount(), 0U);
    // The loop takes its addresses from the stack directly, so it would pass even if the client
    // were configured with another host.
    EXPECT_EQ(stack_->clientConfiguration()["servers"]["provincialWeb"], servers.webPages.hostAndPort())
        << "the class-network introduction's host is the stack's";
}

// Covers a number with no article, an aid that is not a number, and a param not built by
// encrypting an id pair.
TEST_F(StackWebPagesTest, AnArticleTheSchoolDoesNotHaveIsNotFound) {
    const auto& servers = stack_->apiServers();
    for (const auto& url :
         {servers.gateway.url("/Tarnwell/api/client/h5detailview?aid=9999"),
          servers.gateway.url("/Tarnwell/api/client/h5detailview?aid=abc"),
          servers.gateway.url("/Tarnwell/resource/cityChannel/infoDetail?param=bm90LWEtcGFyYW0")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(fetchPage(net::HttpRequest::get(url)).status, 404);
    }
}

}  // namespace
}  // namespace lumesca::test
