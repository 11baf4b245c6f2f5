/*
 * Shakes the campaign page through the driver and checks what it shows, how many draws reach the
 * gateway and how many shakes remain. A draw joins two independent events, the server's reply and
 * the end of the gesture, and the reply gates let the tests put these in a chosen order. Further
 * tests cover shakes that yield no result, the session and timeout ways out of a pending draw, the
 * phone check, the tip line, the artwork and the links. Counters, gateway calls and recorded
 * sounds are shared state that adds up within a test, so loops compare with a value taken before
 * or reset it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "ShakePageFixture.h"
#include "api/HttpConnctionManager.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/ActivityDetailViewController.h"
#include "campaigns/CheckPhoneNumView.h"
#include "campaigns/MainHongbaoViewController.h"
#include "campaigns/YaoHongBaoView.h"
#include "campaigns/YaoyiyaoResultVIew.h"
#include "campaigns/YaoyiyaoSucView.h"
#include "foundation/LoginUserUtil.h"
#include "platform/av/SystemSound.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Device.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/MarqueeLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"

namespace lumesca::test {
namespace {

using json = nlohmann::json;

// A result of "1" is an accepted draw, with or without a prize; a price other than 0 makes it a
// win. Both replies cost a shake.
const json kShakePrize = {{"result", "1"}, {"wining_price", 50}, {"type", 0}};
const json kShakeNoPrize = {{"result", "1"}, {"wining_price", 0}, {"type", 2}};

class ShakePageTest : public ShakePageFixture {
  protected:
    bool showsResult() const {
        // Without the first check, an empty content would equal a result view that has not been
        // made and count as a shown result.
        return page->currentContent() && (page->currentContent() == page->resultViewSuc() ||
                                          page->currentContent() == page->resultViewFailed());
    }
    bool vibrated() const { return !av::SystemSound::shared().played().empty(); }
};

// The four cases put reply and gesture end in both orders, with a cancel in place of the end in
// two of them. Neither event alone may bring up the result.
TEST_F(ShakePageTest, TheResultShowsOnceBothTheReplyAndTheEndOfTheGestureAreIn) {
    enum class Step { Begin, End, Cancel, Reply };
    struct Case {
        const char* name;
        json reply;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"reply then gesture end", kShakePrize, {Step::Begin, Step::Reply, Step::End}},
        {"gesture end then reply", kShakeNoPrize, {Step::Begin, Step::End, Step::Reply}},
        // A cancelled gesture counts as ended: the draw is spent, so its result must show.
        {"cancel then reply", kShakePrize, {Step::Begin, Step::Cancel, Step::Reply}},
        {"reply then cancel", kShakeNoPrize, {Step::Begin, Step::Reply, Step::Cancel}},
    };
    openPage();
    std::size_t draws = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gate for each case holds the reply back until the Reply step, which makes the
        // order of the two events certain.
        const auto gate = std::make_shared<ReplyGate>();
        answerDraws(c.reply, gate);
        const std::int64_t before = shakesLeft();
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            // Checked ahead of each step, so the look before the last one proves that the first of
            // the two events was not enough.
            EXPECT_FALSE(showsResult()) << "step " << index;
            switch (c.steps[index]) {
                case Step::Begin:
                    driver->shakeBegin();
                    ASSERT_TRUE(page->isShaking());
                    break;
                case Step::End:
                    driver->shakeEnd();
                    break;
                case Step::Cancel:
                    driver->shakeCancel();
                    break;
                case Step::Reply:
                    gate->open();
                    // The reply ends the shaking state even while the gesture still goes on.
                    // Waiting for that makes sure the reply has been handled before the next step.
                    ASSERT_TRUE(waitUntil([&] { return !page->isShaking(); }));
                    break;
            }
        }
        ASSERT_TRUE(showsResult());
        const bool prize = c.reply["wining_price"] != 0;
        EXPECT_EQ(page->currentContent() == page->resultViewSuc(), prize);
        EXPECT_EQ(page->shareButton()->isHidden(), !prize);
        EXPECT_EQ(shakesLeft(), before - 1) << "each good reply spends one shake";
        EXPECT_EQ(gatewayCalls("getWningInfo"), ++draws);

        const auto& close = prize ? page->resultViewSuc()->btnClose() : page->resultViewFailed()->btnClose();
        ASSERT_TRUE(driver->tap(close));
        EXPECT_EQ(page->currentContent(), page->yaoHongbao());
        EXPECT_TRUE(page->shareButton()->isHidden());
        // Back on the shake view, the tip line must already count the shake just spent.
        EXPECT_EQ(page->yaoHongbao()->labTip()->attributedText()->string(),
                  ActivityDataModal::sharedInstance().getToastString().string());
        // The cases start with 3, 2 and 1 shakes; the third spends the last one, so the campaign
        // is stored anew and the fourth starts with 3 again.
        if (before == 1) {
            storeCampaign(kShakes);
        }
        clearTips();
    }
    const auto call = servers.gateway.lastCall("getWningInfo");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->field("deviceid"), os::Device::current().vendorIdentifier());
    // One vibration for each of the four draws and no other sound.
    EXPECT_EQ(av::SystemSound::shared().played(),
              std::vector<av::SystemSound::SoundId>(cases.size(), av::SystemSound::kVibrate));
}

TEST_F(ShakePageTest, ASecondShakeWhileDrawingOnlyShowsTheWaitingTip) {
    openPage();
    const auto gate = std::make_shared<ReplyGate>();
    answerDraws(kShakePrize, gate);
    driver->shakeBegin();
    driver->shakeEnd();
    // The gesture is over but the reply is held, so the page is still drawing when the second
    // shake comes.
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("getWningInfo") == 1; }));
    driver->shake();
    EXPECT_TRUE(showsTip(MainHongbaoViewController::kWaitingTip));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return showsResult(); }));
    // The second shake sent no request, cost nothing and did not vibrate.
    EXPECT_EQ(gatewayCalls("getWningInfo"), 1u);
    EXPECT_EQ(shakesLeft(), kShakes - 1);
    EXPECT_EQ(av::SystemSound::shared().played().size(), 1u);

    driver->shake();
    runPending();
    EXPECT_EQ(gatewayCalls("getWningInfo"), 1u) << "a shown result ignores shakes";
}

// The first three cases are stopped before a request goes out, the last two by the server's
// answer. None of them may cost a shake or leave the page stuck in its shaking state.
TEST_F(ShakePageTest, ShakesThatDrawNothingShowWhyAndKeepTheShakes) {
    struct Case {
        const char* name;
        const char* now;
        std::int64_t shakes;
        std::optional<ServerReply> reply;
        const char* tip;
        std::size_t draws;
    };
    const std::vector<Case> cases{
        {"before today's hours", "2026-02-10 07:59:59", kShakes, std::nullopt, "今天活动还未开始", 0},
        {"after the last day", "2026-03-01 09:00:00", kShakes, std::nullopt, "活动已经结束", 0},
        {"no shakes left", "2026-02-10 09:00:00", 0, std::nullopt, MainHongbaoViewController::kNoShakesLeft,
         0},
        {"refused draw", "2026-02-10 09:00:00", kShakes,
         ServerReply::encrypted({{"result", "0"}, {"msg", "活动太火爆了"}}), "活动太火爆了", 1},
        {"failed draw", "2026-02-10 09:00:00", kShakes, ServerReply::httpError(500),
         MainHongbaoViewController::kDrawFailed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        storeCampaign(c.shakes);
        av::SystemSound::shared().reset();
        if (c.reply) {
            replyOnGateway("getWningInfo", *c.reply);
        }
        // The gateway's count runs on across the cases, so the draws of this case are the
        // difference from here.
        const std::size_t callsBefore = gatewayCalls("getWningInfo");
        openPage();
        // The tip line may read the same as the tip: the tip is the one more view with the text.
        const std::size_t alreadyShown = driver->findAllByText(c.tip).size();
        driver->shake();
        ASSERT_TRUE(waitUntil([&] { return driver->findAllByText(c.tip).size() > alreadyShown; }));
        ASSERT_TRUE(waitUntil([&] { return !page->isShaking(); }));
        EXPECT_EQ(gatewayCalls("getWningInfo") - callsBefore, c.draws);
        // The phone vibrates when a draw is sent, even one that then fails, and stays still when
        // the shake is turned down on the page.
        EXPECT_EQ(vibrated(), c.draws == 1);
        EXPECT_EQ(shakesLeft(), c.shakes);
        EXPECT_EQ(page->currentContent(), page->yaoHongbao());
        // Each case gets a page of its own, opened under that case's clock and campaign.
        navigation->popViewController(false);
        clearTips();
    }
}

TEST_F(ShakePageTest, AnExpiredSessionFreesThePageForTheNextShake) {
    // Long enough that only the session notice can free the page here.
    HttpConnctionManager::sharedInstance().setTimeoutInterval(100000);
    openPage();
    answerDraws({{"ret", -500}});
    driver->shake();
    ASSERT_TRUE(page->isShaking());
    ASSERT_TRUE(waitUntil([&] {
        // The wait itself moves the clock by half a second a turn, so delayed work can run while
        // the raised timeout stays far away.
        advance(0.5);
        return !page->isShaking();
    }));
    EXPECT_EQ(shakesLeft(), kShakes) << "an expired draw spends nothing";

    clearTips();
    answerDraws(kShakeNoPrize);
    driver->shake();
    ASSERT_TRUE(waitUntil([&] { return showsResult(); }));
    // Two requests but one shake spent: the expired draw counts at the gateway, not in the
    // campaign.
    EXPECT_EQ(gatewayCalls("getWningInfo"), 2u);
    EXPECT_EQ(shakesLeft(), kShakes - 1);
}

TEST_F(ShakePageTest, ADrawWithoutAnswerFreesThePageAfterTheRequestTimeOut) {
    openPage();
    const auto gate = std::make_shared<ReplyGate>();
    answerDraws(kShakePrize, gate);
    driver->shake();
    // The request must have arrived before the clock moves, so that the wait for an answer has
    // really begun.
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("getWningInfo") == 1; }));
    const double timeout = HttpConnctionManager::sharedInstance().timeoutInterval();
    // Together with the later step of one second this brackets the limit: one second short of it
    // the page is still busy and answers a shake with the waiting tip, and at the limit it is
    // free.
    advance(timeout - 1);
    EXPECT_TRUE(page->isShaking());
    driver->shake();
    EXPECT_TRUE(showsTip(MainHongbaoViewController::kWaitingTip));
    advance(1);
    EXPECT_FALSE(page->isShaking());

    clearTips();
    driver->shake();
    EXPECT_TRUE(page->isShaking()) << "the next shake draws again";
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("getWningInfo") == 2; }));
    // Lets the held replies go before the fixture is taken down.
    gate->open();
}

TEST_F(ShakePageTest, ATeacherVerifiesAPhoneNumberFirstAndAParentDoesNot) {
    // An `iscode` of 1 asks for the phone check, which then takes the place of the shake view.
    storeCampaign(kShakes, 1);
    openPage();
    ASSERT_TRUE(page->chekPhoneNum());
    EXPECT_EQ(page->currentContent(), page->chekPhoneNum());
    driver->shake();
    runPending();
    EXPECT_EQ(gatewayCalls("getWningInfo"), 0u) << "no draw from the phone check";

    // Reports the check as passed directly, without typing a number. The page must switch to the
    // shake view and store "0" under "iscode", which is what lets the page opened next skip the
    // check.
    page->CheckPhoneNumOk();
    EXPECT_EQ(page->currentContent(), page->yaoHongbao());
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("iscode"), "0");
    EXPECT_EQ(page->title(), MainHongbaoViewController::kTitle);
    navigation->popViewController(false);
    openPage();
    EXPECT_EQ(page->currentContent(), page->yaoHongbao()) << "verified once";

    navigation->popViewController(false);
    // Asks for the check again, so that the changed user type alone explains why the parent does
    // not see it.
    storeCampaign(kShakes, 1);
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "2002"}, {"userType", "2"}}));
    openPage();
    EXPECT_EQ(page->currentContent(), page->yaoHongbao());
    EXPECT_FALSE(page->chekPhoneNum());
}

TEST_F(ShakePageTest, TheKeyboardLiftsThePhoneCheckOnlyAsFarAsItCoversTheBoxAndOnlyOnce) {
    storeCampaign(kShakes, 1);
    openPage();
    const auto& panel = page->chekPhoneNum();
    ASSERT_EQ(page->currentContent(), panel);
    const double resting = panel->frame().y();
    // Reaches 40 points above what the input needs, so the panel must rise by 40: with an input
    // height of 200 the keyboard would be 240 high.
    const double keyboard = panel->inputHeight() + 40;
    const json notice = {{ui::kKeyboardFrameEndKey, {{"x", 0}, {"y", 0}, {"width", 375}, {"height", keyboard}}},
                         {ui::kKeyboardAnimationDurationKey, 0.25}};
    auto& center = os::NotificationCenter::defaultCenter();
    // A hide with no show before it must not push the panel below its resting place.
    center.post(ui::kKeyboardWillHideNotification, notice);
    EXPECT_EQ(panel->frame().y(), resting) << "nothing to lower";
    center.post(ui::kKeyboardWillShowNotification, notice);
    // The second notice finds the page already up; lifting again would add up to 80 points instead
    // of 40.
    center.post(ui::kKeyboardWillShowNotification, notice);
    EXPECT_TRUE(page->isUp());
    EXPECT_DOUBLE_EQ(panel->frame().y(), resting - 40);
    center.post(ui::kKeyboardWillHideNotification, notice);
    EXPECT_FALSE(page->isUp());
    EXPECT_DOUBLE_EQ(panel->frame().y(), resting);
}

TEST_F(ShakePageTest, TheTipLineShowsTheDayOrTheCountersAndTheMarqueeFollowsTheCampaignPush) {
    struct Case {
        const char* now;
        std::string line;
    };
    // Outside the campaign days the line speaks of the campaign, outside the hours of today, and
    // the counters show when both fit. The last case is in time with 3 shakes stored, hence 3 and
    // 3.
    const std::vector<Case> cases{
        {"2026-01-31 09:00:00", "活动还未开始"},
        {"2026-02-10 07:00:00", "今天活动还未开始"},
        {"2026-02-10 21:00:00", "今天活动已结束"},
        {"2026-03-01 09:00:00", "活动已经结束"},
        {"2026-02-10 09:00:00", "累计可摇3次，今天可摇3次"},
    };
    openPage();
    for (const Case& c : cases) {
        setNow(c.now);
        // The page stays open while the clock jumps, so the line is refreshed by hand for each
        // time.
        page->yaoHongbao()->RefreshLotteryTime();
        EXPECT_EQ(page->yaoHongbao()->labTip()->attributedText()->string(), c.line) << c.now;
    }
    const auto& marquee = page->yaoHongbao()->labResultTips();
    EXPECT_EQ(marquee->text(), "快来摇一摇");
    EXPECT_FALSE(marquee->isHidden());
    // The notification carries no text. The view reads it from the user defaults, so it has to be
    // stored before the post.
    os::UserDefaults::standard()->setObject("newhuodong", json{{"content", "今晚八点加抽一轮"}});
    os::NotificationCenter::defaultCenter().post(YaoHongBaoView::kMarqueeNotification);
    EXPECT_EQ(marquee->text(), "今晚八点加抽一轮");
}

// The page's artwork reads as clearly as the rest of the app's on its red: each picture drawn at about the
// size the page shows it (not a small icon blown up into pixel blocks), in the page's colours rather than
// the icons' greys, and the slogan picture in words.
TEST_F(ShakePageTest, TheArtworkIsDrawnAtItsSizeInColourAndTheSloganInWords) {
    openPage();
    constexpr double scale = 2;
    auto& shakeView = *page->yaoHongbao();
    // The whole view is drawn once at two pixels a point, so frames must be multiplied by `scale`
    // before they index the bitmap.
    const img::Bitmap drawn = ui::render(shakeView, scale);
    // Grey means channels close together at a middle brightness: (120, 125, 118) has a spread of 7
    // and counts, a red of (200, 30, 30) has 170 and does not, and near-white (250, 250, 250) is
    // left out by its brightness.
    const auto isGrey = [](const img::Pixel& pixel) {
        const int spread = std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
        return spread < 24 && pixel.r > 40 && pixel.r < 215;
    };
    std::vector<std::string> seen;
    for (const auto& subview : shakeView.subviews()) {
        const auto art = std::dynamic_pointer_cast<ui::ImageView>(subview);
        if (!art || !art->image() || art->image()->name().find("yaoyiyao") == std::string::npos) {
            continue;
        }
        const auto& picture = *art->image();
        SCOPED_TRACE(picture.name());
        // Noted before the cap-inset check, so the stretched pill still counts towards the five
        // pictures although it is not measured.
        seen.push_back(picture.name());
        const ui::Rect frame = art->frame();
        if (picture.capInsets() != ui::EdgeInsets{}) {
            continue;  // the tip's pill stretches round the words laid on it
        }
        // A picture may be enlarged to twice its size at most: a frame 200 points wide needs one
        // at least 100 wide.
        EXPECT_GE(picture.size().width, frame.width() / 2);
        EXPECT_GE(picture.size().height, frame.height() / 2);
        int grey = 0;
        int gold = 0;
        int area = 0;
        for (int y = static_cast<int>(frame.minY() * scale); y < static_cast<int>(frame.maxY() * scale);
             ++y) {
            for (int x = static_cast<int>(frame.minX() * scale); x < static_cast<int>(frame.maxX() * scale);
                 ++x) {
                // Read from the drawn view rather than the picture file, so whatever lies over the
                // artwork is counted too.
                const img::Pixel pixel = drawn.at(x, y);
                ++area;
                grey += isGrey(pixel) ? 1 : 0;
                gold += pixel.r > 220 && pixel.g > 180 && pixel.b < 120 ? 1 : 0;
            }
        }
        // Less than one pixel in a hundred: a frame of 100 by 50 points covers 20000 pixels at
        // this scale and may hold 199 grey ones.
        EXPECT_LT(grey, area / 100) << "no grey artwork on the red";
        if (picture.name().find("yaoyiyaotext") != std::string::npos) {
            EXPECT_GT(gold, 500) << "the slogan says its words in gold";
        }
    }
    EXPECT_EQ(seen.size(), 5U) << "the disc, the phone, the slogan, the tip's pill and the clouds";
}

TEST_F(ShakePageTest, TheLinksOpenTheRulesAndThePrizeList) {
    openPage();
    ASSERT_TRUE(driver->tap(page->yaoHongbao()->btnDetail()));
    runPending();
    // The cast gives null when another kind of controller is on top, so the check after it also
    // proves that the link opened the right page.
    auto top = std::dynamic_pointer_cast<ActivityDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->address(), MainHongbaoViewController::pageBase() + "/redbag?userId=1001");
    EXPECT_FALSE(top->isShareable());
    // Returns to the shake page, whose second link is tapped next.
    navigation->popViewController(false);

    ASSERT_TRUE(driver->tap(page->yaoHongbao()->btnMyHongbao()));
    runPending();
    top = std::dynamic_pointer_cast<ActivityDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->address(), MainHongbaoViewController::pageBase() + "/redbagList?userId=1001");
    EXPECT_TRUE(top->isShareable());
}

}  // namespace
}  // namespace lumesca::test
