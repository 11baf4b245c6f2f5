/*
 * Drives the campaign's shake page and rule pages through taps, shakes and canned gateway replies,
 * and checks what a share sends, reports and rewards. A Moments share goes out through
 * sdk::WeChatApi, the test answers in WeChat's place, and only an answer with code zero leads to a
 * shareClassspace report. A class share makes that report directly, with the class id stripped of
 * its chat prefix. The reward is visible as isshare being 1 in the user defaults, so the tests
 * compare that value, the tip on screen and the recorded gateway calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShakePageFixture.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/ActivityDetailViewController.h"
#include "campaigns/CampaignShare.h"
#include "campaigns/MainHongbaoViewController.h"
#include "campaigns/YaoHongBaoView.h"
#include "campaigns/YaoyiyaoSucView.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace lumesca::test {
namespace {

using json = nlohmann::json;

class ShakeShareTest : public ShakePageFixture {
  protected:
    void SetUp() override {
        ShakePageFixture::SetUp();
        // Success is the default reply for a share report. Tests that need a refusal or an HTTP
        // error replace it before they share, so the order of those calls matters.
        answerOnGateway("shareClassspace", {{"result", "1"}});
        answerOnGateway("getActivityTimeNew", {{"result", "0"}});
    }
    // The shake page showing a prize.
    void showPrize() {
        openPage();
        // The draw's answer has to be in place before the shake that asks for it.
        answerDraws({{"result", "1"}, {"wining_price", 5}, {"type", 2}});
        driver->shake();
        ASSERT_TRUE(waitUntil([&] { return page->currentContent() == page->resultViewSuc(); }));
        ASSERT_FALSE(page->shareButton()->isHidden());
    }
    // Returns void because gtest's ASSERT macros can only be used in functions that do. Each class
    // needs two rows, the group and a member.
    static void storeClasses(const std::vector<std::pair<std::string, std::string>>& classes) {
        for (const auto& [id, name] : classes) {
            ADTIMGroup group;
            group.m_strGroupId = id;
            group.m_strGroupName = name;
            ASSERT_TRUE(SqliteDataManager::sharedInstance().saveGroupToDB(group));
            // A class counts as the user's when it lists the user, a teacher, among its members.
            ADTIMContacter teacher;
            teacher.m_strGroupId = id;
            teacher.m_strId = "1034_1001";
            teacher.m_strName = "张老师";
            teacher.m_strType = "2";
            ASSERT_TRUE(SqliteDataManager::sharedInstance().saveContactToDB(teacher));
        }
    }
    std::vector<std::string> reportedClasses() const {
        std::vector<std::string> classes;
        for (const auto& call : servers.gateway.calls()) {
            if (call.command == "shareClassspace") {
                classes.push_back(call.field("classid").value_or("<none>"));
            }
        }
        return classes;
    }
};

TEST_F(ShakeShareTest, AMomentsShareSentAndAnsweredWithCodeZeroEarnsTheExtraShakeOnce) {
    showPrize();
    ASSERT_TRUE(driver->tap(page->shareButton()));
    ASSERT_EQ(sdk::WeChatApi::shared().sentRequests().size(), 1u);
    const auto& sent = sdk::WeChatApi::shared().sentRequests().back();
    EXPECT_EQ(sent.scene, sdk::WeChatScene::Timeline);
    EXPECT_FALSE(sent.bText);
    EXPECT_FALSE(sent.message.thumbData.empty());
    EXPECT_LE(sent.message.thumbData.size(), CampaignShare::kThumbnailBytes);

    // -2 is WeChat's code for a share the user cancelled. Pending work runs before the check, so a
    // wrongly queued report would have had its chance to appear.
    weChatAnswers(-2);
    runPending();
    EXPECT_TRUE(reportedClasses().empty()) << "a cancelled share earns nothing";

    ASSERT_TRUE(driver->tap(page->shareButton()));
    weChatAnswers(0);
    ASSERT_TRUE(showsTip(MainHongbaoViewController::kShareRewarded));
    // A Moments share belongs to no class and is reported with class id "0".
    EXPECT_EQ(reportedClasses(), std::vector<std::string>{"0"});
    EXPECT_EQ(os::UserDefaults::standard()->integerForKey("isshare"), 1);
    // Without this the rewarded tip could still be on screen when the second share checks that it
    // is absent.
    clearTips();

    weChatAnswers(0);
    runPending();
    EXPECT_EQ(reportedClasses().size(), 1u) << "an answer to no share of this page is not reported";

    // A second genuine share is reported again, making two reports, but its tip is the plain one
    // because the extra shake was already earned.
    ASSERT_TRUE(driver->tap(page->shareButton()));
    weChatAnswers(0);
    ASSERT_TRUE(showsTip(MainHongbaoViewController::kShared));
    EXPECT_FALSE(driver->findByText(MainHongbaoViewController::kShareRewarded));
    EXPECT_EQ(reportedClasses().size(), 2u);
}

TEST_F(ShakeShareTest, ARefusedOrFailedReportGrantsNothing) {
    showPrize();
    answerOnGateway("shareClassspace", {{"result", "0"}, {"msg", "今天已分享过"}});
    ASSERT_TRUE(driver->tap(page->shareButton()));
    weChatAnswers(0);
    ASSERT_TRUE(showsTip("今天已分享过"));
    // Compared as "not 1" instead of "equals 0", so the check asks only that no reward was
    // written.
    EXPECT_NE(os::UserDefaults::standard()->integerForKey("isshare"), 1);
    clearTips();

    // An HTTP error brings no msg to show, so the page falls back on its own failure text. The
    // refusal above showed the server's words.
    replyOnGateway("shareClassspace", ServerReply::httpError(502));
    ASSERT_TRUE(driver->tap(page->shareButton()));
    weChatAnswers(0);
    ASSERT_TRUE(showsTip(MainHongbaoViewController::kShareFailed));
    EXPECT_NE(os::UserDefaults::standard()->integerForKey("isshare"), 1);
}

TEST_F(ShakeShareTest, TheShakeViewsClassShareRewardsOnlyAGoodReply) {
    storeClasses({{"1034777", "三年级二班"}});
    openPage();
    const auto& shakeView = page->yaoHongbao();
    EXPECT_TRUE(shakeView->labShareTips()->isHidden());

    answerOnGateway("shareClassspace", {{"result", "0"}, {"msg", "班级空间已关闭"}});
    shakeView->Share();
    ASSERT_TRUE(showsTip("班级空间已关闭"));
    EXPECT_NE(os::UserDefaults::standard()->integerForKey("isshare"), 1) << "a refusal earns no shake";

    answerOnGateway("shareClassspace", {{"result", "1"}});
    shakeView->Share();
    // No tip is awaited here; the stored reward itself signals that the good reply was handled.
    ASSERT_TRUE(waitUntil([] { return os::UserDefaults::standard()->integerForKey("isshare") == 1; }));
    // Both attempts were reported, the refused one too. Group 1034777 loses its 1034 prefix each
    // time, hence "777" twice.
    EXPECT_EQ(reportedClasses(), (std::vector<std::string>{"777", "777"}));
    EXPECT_EQ(shakeView->labTip()->attributedText()->string(), "累计可摇4次，今天可摇3次");
}

TEST_F(ShakeShareTest, RulePagesOpenMarkedWebLinksAndShareToTheChosenClass) {
    storeClasses({{"1034501", "一年级一班"}, {"1034602", "二年级三班"}});
    auto rules =
        ActivityDetailViewController::initWithURL_shared("http://gateway.test/redbag?userId=1001", false);
    navigation->pushViewController(rules, false);
    runPending();
    EXPECT_EQ(rules->viewDetail()->request()->url, "http://gateway.test/redbag?userId=1001");
    EXPECT_NE(rules->rightButton()->currentTitle(), "分享") << "the rules page has no WeChat share";

    // An empty opens means the link must be swallowed without any new page.
    struct Link {
        std::string url;
        std::optional<std::string> opens;
    };
    const std::vector<Link> links{
        {"playvideo:*&%5Ehttp://gateway.test/redbagList?userId=1001",
         "http://gateway.test/redbagList?userId=1001"},
        {"https://gateway.test/rule#playvideo:*&%5Ehttps://gateway.test/more", "https://gateway.test/more"},
        {"playvideo:*&%5Ejavascript:alert(1)", std::nullopt},
        {"playvideo:*&%5Efile:///etc/passwd", std::nullopt},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.url);
        // False tells the web view not to load the link itself, since the page handles marked
        // links.
        EXPECT_FALSE(rules->viewDetail()->clickLink({link.url}));
        runPending();
        const auto top =
            std::dynamic_pointer_cast<ActivityDetailViewController>(navigation->topViewController());
        ASSERT_TRUE(top);
        if (link.opens) {
            top->view();
            EXPECT_EQ(top->address(), *link.opens);
            EXPECT_TRUE(top->isShareable());
            EXPECT_EQ(top->rightButton()->currentTitle(), "分享");
            EXPECT_FALSE(top->rightButton()->isHidden());
            // Going back to the rules page matters for the next link: the refused ones are
            // recognised by that page still being on top.
            navigation->popViewController(false);
        } else {
            EXPECT_EQ(top, rules);
        }
    }
    EXPECT_TRUE(rules->viewDetail()->clickLink({"http://gateway.test/other"})) << "plain links load";

    // The marker with no address after it starts a class share, which asks for the class because
    // two are stored.
    EXPECT_FALSE(rules->viewDetail()->clickLink({ActivityDetailViewController::kLinkMarker}));
    const auto sheet = driver->visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), CampaignShare::kChooseClassTitle);
    ASSERT_TRUE(sheet->pressButton("二年级三班"));
    ASSERT_TRUE(showsTip(ActivityDetailViewController::kShared));
    // The sheet shows class names but the report carries the id: 二年级三班 was stored as 1034602 and
    // is reported as 602.
    EXPECT_EQ(reportedClasses(), std::vector<std::string>{"602"});
}

TEST_F(ShakeShareTest, AClassShareWithoutClassesSaysSo) {
    auto rules = ActivityDetailViewController::initWithURL_shared("http://gateway.test/redbag", false);
    navigation->pushViewController(rules, false);
    runPending();
    // No class was stored in this test, so there is nothing to choose from: a tip appears and no
    // sheet.
    rules->Share();
    EXPECT_TRUE(showsTip(CampaignShare::kNoClass));
    EXPECT_FALSE(driver->visibleAlert());
}

TEST_F(ShakeShareTest, ClassIdsDropTheChatPrefix) {
    // The prefix goes only when something follows it: 10341 becomes 1, while a bare 1034 stays
    // whole. An id without the prefix, such as 77, is unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1034777", "777"}, {"10341", "1"}, {"1034", "1034"}, {"77", "77"}, {"", ""}};
    for (const auto& [group, classId] : cases) {
        EXPECT_EQ(CampaignShare::classIdOfGroup(group), classId) << group;
    }
}

}  // namespace
}  // namespace lumesca::test
