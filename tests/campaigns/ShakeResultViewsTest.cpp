/*
 * Shows the prize and no-prize result views on their own, without the shake page, and checks their
 * texts, the counters on their button, the quota refresh and the close callback. Both views take
 * the counters from the campaign data stored in `SetUp()`, so a changed count there shows up in
 * the button's title. The quota is refreshed through requests to a loopback gateway, and the tests
 * count these with the help of an extra request of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CampaignFixture.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/YaoyiyaoResulDelegate.h"
#include "campaigns/YaoyiyaoResultVIew.h"
#include "campaigns/YaoyiyaoSucView.h"
#include "campaigns/YaoyiyaoSucViewDelegate.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

// The two views have separate delegate types that both ask for `CloseResult()`; the single
// override serves both and adds up their closes.
struct ResultCloseListener : YaoyiyaoSucViewDelegate, YaoyiyaoResulDelegate {
    void CloseResult() override { ++closes; }
    int closes = 0;
};

class ShakeResultViewsTest : public CampaignFixture {
  protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        RestTimesLabel::resetForTesting();
        HttpRequestManager::resetForTesting();
        logInAs("1001");
        setNow("2026-02-10 09:00:00");
        // The counters differ on purpose: the button must read 4 in total and 2 today, so a mix-up
        // of the two would show.
        ActivityDataModal::sharedInstance().saveActivityDetail({{"lottery_number", 2},
                                                                {"lottery_num", 4},
                                                                {"lottery_sdate", "2026-02-01"},
                                                                {"lottery_edate", "2026-02-28"},
                                                                {"starttime", 8},
                                                                {"endtime", 20}});
        servers.gateway.onCommand("wenku/gethasdownloadtimes", [](const ServerCall&) {
            return ServerReply::plain({{"resttimes", 5}});
        });
        host = ui::make<ui::ViewController>();
        driver.emplace(host);
    }
    void TearDown() override {
        driver.reset();
        RestTimesLabel::resetForTesting();
        HttpRequestManager::resetForTesting();
        CampaignFixture::TearDown();
    }
    // The area below the top 64 points of the screen.
    static ui::Rect contentFrame() {
        const auto& screen = ui::Screen::main();
        return {0, 64, screen.width(), screen.height() - 64};
    }
    // The quota requests the server has had, once it has had at least `expected` and a request sent after them
    // has been answered. Requests sent one after the other may still arrive in either order: waiting for the
    // count first keeps an expected request that is overtaken from being missed; the sentinel after it shows
    // an unexpected one that is not overtaken.
    std::size_t quotaRequestsReaching(std::size_t expected) {
        EXPECT_TRUE(waitUntil([&] { return gatewayCalls("wenku/gethasdownloadtimes") >= expected; }));
        bool answered = false;
        // The sentinel: a quota request sent by the test itself, whose answer shows that the
        // server has got this far.
        RestTimesLabel::showRestTimes([&](bool) { answered = true; });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        // Takes the sentinel back out of the count.
        return gatewayCalls("wenku/gethasdownloadtimes") - 1;
    }

    std::shared_ptr<ui::ViewController> host;
    std::optional<UiDriver> driver;
};

TEST_F(ShakeResultViewsTest, ThePrizeViewNamesTheKindAndRefreshesTheQuotaForAllButTheVoucher) {
    struct Case {
        std::int64_t amount;
        std::int64_t kind;
        std::string amountText;
        std::string kindText;
        bool refreshesQuota;
    };
    // The last row has a kind without a name: amount and kind stay empty, yet the quota is
    // refreshed, as the voucher is the one exception.
    const std::vector<Case> cases{{50, 0, "50元", "电子券", false},
                                  {3, 1, "3次", "百度文库下载机会", true},
                                  {500, 2, "500元", "购书卡", true},
                                  {8, 7, "", "", true}};
    const auto view = ui::make<YaoyiyaoSucView>(contentFrame());
    host->view()->addSubview(view);
    EXPECT_EQ(view->btnLeftNum()->currentTitle(), "您今天还可以摇2次");
    std::size_t quotaRequests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The 99 must not turn up anywhere: after a result the button shows the stored counters
        // instead.
        view->setResultSuc_winPrice_Type(99, c.amount, c.kind);
        const auto& title = *view->labTitle()->attributedText();
        EXPECT_EQ(title.string(), "Lumesca恭喜您摇到\r\n" + c.amountText + c.kindText + "红包");
        if (!c.amountText.empty()) {
            // Positions in the attributed string count UTF-16 units, not bytes. The prefix is 7
            // Latin letters, 5 Chinese characters and 2 for the line break, so the amount starts
            // at 14, while its UTF-8 length would be 24.
            const std::size_t at = Utf16::length("Lumesca恭喜您摇到\r\n");
            EXPECT_EQ(title.attributesAt(at).font, ui::Font::italicSystem(30));
        }
        EXPECT_EQ(view->labResult()->text(), c.amountText);
        EXPECT_EQ(view->labDescription()->text(), c.kindText);
        EXPECT_EQ(view->btnLeftNum()->currentTitle(), "累计可摇4次，今天可摇2次");
        EXPECT_TRUE(view->viewQcode());
        quotaRequests += c.refreshesQuota ? 1 : 0;
        EXPECT_EQ(quotaRequestsReaching(quotaRequests), quotaRequests);
        // The sentinel stays in the gateway's count, so the next case must expect it. The expected
        // totals run 0, 2, 4 and 6: the voucher adds its sentinel alone, the others a refresh and
        // a sentinel.
        quotaRequests += 1;  // the sentinel
    }
}

TEST_F(ShakeResultViewsTest, TheNoPrizeViewShowsTheCountersAfterTheSpentShake) {
    const auto view = ui::make<YaoyiyaoResultVIew>(contentFrame());
    host->view()->addSubview(view);
    // Spends a shake as a draw would, taking the counters from 4 and 2 to 3 and 1.
    ActivityDataModal::sharedInstance().YaoyiCi();
    view->setResultFail(1);
    EXPECT_EQ(view->labTitle()->text(), YaoyiyaoResultVIew::kNoPrizeTitle);
    EXPECT_EQ(view->labResult()->text(), "很遗憾，");
    EXPECT_EQ(view->labDescription()->text(), "没摇到红包!");
    EXPECT_EQ(view->btnLeftNum()->currentTitle(), "累计可摇3次，今天可摇1次");
    EXPECT_GT(view->btnLeftNum()->frame().y(), view->viewMainResult()->frame().maxY());

    // Here the first argument does reach the button: it reads 6, although the stored count for
    // today is 1.
    view->setResultSuc_winPrice_Type(6, 20, 2);
    EXPECT_EQ(view->labTitle()->attributedText()->string(), "恭喜您摇到20元购书卡红包");
    EXPECT_EQ(view->btnLeftNum()->currentTitle(), "您今天还可以摇6次");
}

TEST_F(ShakeResultViewsTest, CloseTellsTheDelegateWhenThereIsOne) {
    const auto prize = ui::make<YaoyiyaoSucView>(contentFrame());
    const auto none = ui::make<YaoyiyaoResultVIew>(contentFrame());
    host->view()->addSubview(prize);
    ASSERT_TRUE(driver->tap(prize->btnClose())) << "no delegate: nothing happens";
    const auto listener = std::make_shared<ResultCloseListener>();
    // The listener has two delegate bases, so the cast names the one this view expects.
    prize->delegate = std::static_pointer_cast<YaoyiyaoSucViewDelegate>(listener);
    ASSERT_TRUE(driver->tap(prize->btnClose()));
    // Both views have the same frame, so the first goes before the second is shown and tapped.
    prize->removeFromSuperview();
    host->view()->addSubview(none);
    none->delegate = std::static_pointer_cast<YaoyiyaoResulDelegate>(listener);
    ASSERT_TRUE(driver->tap(none->btnClose()));
    // Three taps but two closes, since the first came before a delegate was set.
    EXPECT_EQ(listener->closes, 2);
    EXPECT_TRUE(none->superview()) << "the shake page removes the view itself";
}

}  // namespace
}  // namespace lumesca::test
