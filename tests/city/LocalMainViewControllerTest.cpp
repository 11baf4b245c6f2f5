/*
 * Checks the city channel's home page, which is put together from two independent replies: the
 * rolling ads and the home information with its four sections. The tests prepare both replies,
 * create the screen by its registered name, push it and wait for the section views to appear. They
 * then compare frames, look views up by tag, and tap items to see which page lands on top of the
 * navigation stack. Because either reply may come first, tests that need the ads wait for them
 * separately from the sections.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "city/LocalActivityListViewController.h"
#include "city/LocalCityDetailView.h"
#include "city/LocalMainViewController.h"
#include "city/LocalNewsListViewController.h"
#include "city/LocalResourceListViewController.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "support/TextInk.h"
#include "widgets/CycleScrollView.h"

namespace lumesca {
namespace {

using nlohmann::json;

class LocalMainViewControllerTest : public test::CityFixture {
  protected:
    // Each section has its own id range, 100, 200, 300 and 400 upwards, so an id found on a detail
    // page shows which section it came from. A count of 0 gives an empty array, not a missing
    // field.
    static json homeReply(int news, int activities, int recommended, int hot) {
        auto activityList = json::array();
        for (int i = 0; i < activities; ++i) {
            activityList.push_back({{"id", 200 + i}, {"name", "活动" + std::to_string(i)}, {"content", "内容"}});
        }
        return {{"result", "1"},
                {"local_news", records(news, 100, "资讯")},
                {"local_activity", activityList},
                {"introduce_resource", records(recommended, 300)},
                {"hot_resource", records(hot, 400)}};
    }
    // Each ad's share_url and title end in its index, so the page opened by a tap can be traced
    // back to the ad.
    static json adsReply(int count) {
        auto ads = json::array();
        for (int i = 0; i < count; ++i) {
            ads.push_back({{"id", i}, {"url", "http://127.0.0.1:9/ad" + std::to_string(i) + ".jpg"},
                           {"title", "广告" + std::to_string(i)}, {"share_url", "http://ads.test/" + std::to_string(i)}});
        }
        return {{"result", "1"}, {"data", ads}};
    }

    std::shared_ptr<LocalMainViewController> open() {
        auto screen = ui::ClassRegistry::shared().create<LocalMainViewController>("LocalMainViewController");
        // EXPECT is used because GoogleTest's fatal assertions work only in functions that return
        // void.
        EXPECT_TRUE(screen);
        push(screen);
        return screen;
    }
    std::shared_ptr<LocalMainViewController> openBuilt() {
        auto screen = open();
        // The hot resources view serves as the sign that the home reply has been laid out. It says
        // nothing about the ads, which can still be on their way.
        EXPECT_TRUE(waitUntil([&] { return screen->hotResourceView() != nullptr; }));
        return screen;
    }
    // Taps the tagged view of a section the way its recogniser would.
    static bool tapTagged(const std::shared_ptr<ui::View>& section, int tag) {
        // A missing tag and a view without a tap recogniser both give false, so a section item
        // that takes no tap cannot pass for a tapped one.
        const auto view = section->viewWithTag(tag);
        if (!view) {
            return false;
        }
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer)) {
                return tap->simulateTap({1, 1});
            }
        }
        return false;
    }
    // Null when the top page is of another type, which callers assert on before using it.
    std::shared_ptr<LocalCityDetailView> topDetail() const {
        return std::dynamic_pointer_cast<LocalCityDetailView>(top());
    }
};

TEST_F(LocalMainViewControllerTest, EitherReplyOrderBuildsTheSamePage) {
    using Frames = std::vector<ui::Rect>;
    std::vector<Frames> pages;
    // One pass holds back the home reply and the other the ads reply, with the same content in
    // both.
    for (const bool adsFirst : {true, false}) {
        // Takes the first pass's screen off the stack, so the second pass starts from the root
        // again.
        navigation->popToRootViewController(false);
        auto gate = std::make_shared<test::ReplyGate>();
        answerHeld(adsFirst ? "getCityChannelHomeInfo" : "getCityRollAds",
                   adsFirst ? homeReply(4, 3, 3, 4) : adsReply(2), gate);
        answer(adsFirst ? "getCityRollAds" : "getCityChannelHomeInfo", adsFirst ? adsReply(2) : homeReply(4, 3, 3, 4));
        const auto screen = open();
        // Waits until the reply that was not held is on screen before the gate opens; this is what
        // fixes the order of the two.
        ASSERT_TRUE(waitUntil([&] { return adsFirst ? screen->cycAdsView() != nullptr : screen->hotResourceView() != nullptr; }));
        gate->open();
        ASSERT_TRUE(waitUntil([&] { return screen->hotResourceView() && screen->cycAdsView(); }));
        // The layout is recorded as five section frames plus the scroll content size wrapped in a
        // rect, so that one comparison covers the whole page.
        pages.push_back({screen->cycAdsView()->frame(), screen->localNewsView()->frame(),
                         screen->localActivityView()->frame(), screen->recommendResourceView()->frame(),
                         screen->hotResourceView()->frame(), ui::Rect{{}, screen->scrbk().contentSize()}});
        EXPECT_EQ(screen->arrSmallAds().size(), 2u);
        EXPECT_EQ(screen->title(), "杭州频道");
        EXPECT_EQ(calls("getCityRollAds").back().field("corvath_cityid"), kCityId);
        EXPECT_EQ(calls("getCityChannelHomeInfo").back().field("corvath_cityid"), kCityId);
    }
    // Ads that land late have to push the finished sections down to the same places they take when
    // the ads come first.
    EXPECT_EQ(pages[0], pages[1]);
}

TEST_F(LocalMainViewControllerTest, SectionsStackByTheirFixedRules) {
    answer("getCityRollAds", adsReply(1));
    answer("getCityChannelHomeInfo", homeReply(4, 1, 1, 5));
    const auto screen = openBuilt();
    ASSERT_TRUE(waitUntil([&] { return screen->cycAdsView() != nullptr; }));
    const double width = 375;
    // The banner keeps a 1080 by 456 shape: at a width of 375 it is about 158.33 high. News starts
    // right there, and activities follow at 158.33 + 386 + 10 = 554.33.
    const double adsHeight = width * 456 / 1080;
    EXPECT_DOUBLE_EQ(screen->localNewsView()->frame().origin.y, adsHeight);
    EXPECT_DOUBLE_EQ(screen->localNewsView()->frame().size.height, 386);
    EXPECT_DOUBLE_EQ(screen->localActivityView()->frame().origin.y, adsHeight + 386 + 10);
    EXPECT_DOUBLE_EQ(screen->recommendResourceView()->frame().origin.y, screen->localActivityView()->frame().maxY() + 10);
    // The scroll content ends at the hot section's frame, even though the cell checked next lies
    // further down than that frame's fixed height allows for.
    EXPECT_DOUBLE_EQ(screen->scrbk().contentSize().height, screen->hotResourceView()->frame().maxY());
    // Cell 4 of the hot resources starts a third row beyond the section's fixed height.
    EXPECT_DOUBLE_EQ(screen->hotResourceView()->viewWithTag(404)->frame().origin.y, 235);

    // One activity: both small cards are placeholders that take no tap.
    for (const auto& [tag, image] : std::vector<std::pair<int, std::string>>{{202, "hd1_06"}, {203, "22_06"}}) {
        // Tags 202 and 203 belong to the second and third activities, which this reply does not
        // have.
        const auto card = std::dynamic_pointer_cast<ui::ImageView>(screen->localActivityView()->viewWithTag(tag));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->image()->name(), image);
        EXPECT_TRUE(card->gestureRecognizers().empty());
    }
    // One recommended resource: only the large picture.
    EXPECT_TRUE(screen->recommendResourceView()->viewWithTag(301));
    // A missing second resource gets no view at all, unlike a missing activity, whose card stays
    // as a placeholder.
    EXPECT_FALSE(screen->recommendResourceView()->viewWithTag(302));
}

// A hot resource's name, price and buyer count each get a line of their own size, none over another.
TEST_F(LocalMainViewControllerTest, AHotResourcesNamePriceAndBuyersEachReadOnTheirOwnLine) {
    // The other sections are left empty, so the single cell tagged 400 is the one under test.
    auto reply = homeReply(0, 0, 0, 0);
    reply["hot_resource"] = json::array(
        {{{"id", 400}, {"name", "数学同步练习"}, {"img", ""}, {"price", "12.5"}, {"order_num", 38}}});
    answer("getCityChannelHomeInfo", reply);
    const auto screen = openBuilt();
    auto& section = *screen->hotResourceView();
    const auto cell = section.viewWithTag(400);
    ASSERT_TRUE(cell);
    std::vector<std::shared_ptr<ui::Label>> labels;
    // The labels are collected in subview order. The checks below rely on the picture being the
    // first subview and the name the first label.
    for (const auto& view : cell->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            labels.push_back(label);
        }
    }
    ASSERT_EQ(labels.size(), 3U);
    const auto picture = cell->subviews().front();
    EXPECT_GE(labels[0]->frame().minY(), picture->frame().maxY()) << "the name sits under the picture";
    std::vector<std::vector<test::CharacterBox>> boxes;
    for (const auto& label : labels) {
        // A label lower than its font's line height would cut its characters off.
        EXPECT_GE(label->frame().height(), ui::TextMetrics::lineHeight(label->font())) << label->text();
        EXPECT_TRUE(test::unreadableCharacters(*label, section).empty()) << label->text();
        // Boxes are measured against the section rather than each label, so those of different
        // labels can be compared.
        boxes.push_back(test::characterBoxes(*label, section, 1.0));
    }
    // Two boxes are apart when one ends where the other begins, or before, on either axis.
    // Touching edges count as apart: a right edge at 40 and a left edge at 40 do not overlap.
    const auto apart = [](const test::CharacterBox& one, const test::CharacterBox& other) {
        return one.right <= other.left || other.right <= one.left || one.bottom <= other.top ||
               other.bottom <= one.top;
    };
    // Starting the inner index at one + 1 compares each pair once: three labels give the pairs
    // 0-1, 0-2 and 1-2.
    for (std::size_t one = 0; one < boxes.size(); ++one) {
        for (std::size_t other = one + 1; other < boxes.size(); ++other) {
            int overlapping = 0;
            for (const auto& mine : boxes[one]) {
                for (const auto& theirs : boxes[other]) {
                    overlapping += apart(mine, theirs) ? 0 : 1;
                }
            }
            EXPECT_EQ(overlapping, 0) << labels[one]->text() << " / " << labels[other]->text();
        }
    }
}

TEST_F(LocalMainViewControllerTest, EmptyAndBadRepliesLeaveTheirPartsOut) {
    answer("getCityRollAds", {{"result", "1"}, {"data", json::array()}});
    // The news is null, the hot resources are a string and the other two fields are absent. All
    // are treated as empty sections, so the page is still built.
    answer("getCityChannelHomeInfo", {{"result", "1"}, {"local_news", nullptr}, {"hot_resource", "x"}});
    auto screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->hotResourceView() != nullptr; }));
    // An absent banner cannot be waited for, so the ads reply is given time to be handled before
    // the check.
    settle();
    EXPECT_FALSE(screen->cycAdsView());
    // 300 is the news section's height without items; with four items it is 386.
    EXPECT_DOUBLE_EQ(screen->localNewsView()->frame().size.height, 300);
    EXPECT_EQ(screen->localActivityView()->viewWithTag(202)->gestureRecognizers().size(), 0u);

    navigation->popToRootViewController(false);
    // A refused home reply, unlike one with bad fields, builds no sections at all.
    answer("getCityChannelHomeInfo", {{"result", "0"}, {"msg", "失败"}});
    answer("getCityRollAds", {{"ret", "-1"}});
    screen = open();
    // The count runs over the whole test: the first screen made one call and this one makes the
    // second.
    ASSERT_TRUE(waitForCalls("getCityChannelHomeInfo", 2));
    settle();
    EXPECT_FALSE(screen->localNewsView());
    EXPECT_FALSE(screen->cycAdsView());
}

TEST_F(LocalMainViewControllerTest, ItemTapsOpenTheirDetailPages) {
    answer("getCityRollAds", adsReply(2));
    answer("getCityChannelHomeInfo", homeReply(2, 3, 2, 2));
    const auto screen = openBuilt();
    ASSERT_TRUE(waitUntil([&] { return screen->cycAdsView() != nullptr; }));
    // Tag and item id do not line up in every section. News and hot tags start at 100 and 400 like
    // their ids, so 101 opens item 101. Activity and recommended tags start at 201 and 301, one
    // above the ids, so 203 opens item 202 and 302 opens item 301.
    struct Case {
        std::shared_ptr<ui::View> section;
        int tag;
        std::string page;
        std::string item;
        std::string title;
    };
    const std::vector<Case> cases{
        {screen->localNewsView(), 101, "infoDetail", "101", "资讯详情"},
        {screen->localActivityView(), 203, "activityDetail", "202", "活动详情"},
        {screen->recommendResourceView(), 302, "resourceDetail", "301", "资源详情"},
        {screen->hotResourceView(), 401, "resourceDetail", "401", "资源详情"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tapTagged(c.section, c.tag)) << c.tag;
        driver->advance(1);
        const auto detail = topDetail();
        ASSERT_TRUE(detail) << c.tag;
        EXPECT_NE(detail->detailUrl.find("/Tarnwell/resource/cityChannel/" + c.page + "?param="), std::string::npos);
        EXPECT_EQ(decryptedParam(detail->detailUrl), "1001," + c.item);
        // The tapped record travels with the page as well as the address, and both must name the
        // same item.
        EXPECT_EQ(detail->detailDict.value_or(json())["id"].dump(), c.item);
        EXPECT_FALSE(detail->isAds);
        EXPECT_EQ(detail->title(), c.title);
        // Going back puts the home page on top again before the next case taps one of its
        // sections.
        popTop();
    }
    // Ad taps reach the screen through this callback with the ad's index. Index 1 is the second
    // ad, and its share_url is opened as it stands, without an encrypted parameter.
    screen->cycleScrollView_DidTapImageView(*screen->cycAdsView(), 1);
    driver->advance(1);
    const auto ad = topDetail();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->detailUrl, "http://ads.test/1");
    EXPECT_TRUE(ad->isAds);
    EXPECT_EQ(ad->title(), "广告1");
}

TEST_F(LocalMainViewControllerTest, MoreLinksOpenTheFullLists) {
    answer("getCityRollAds", adsReply(0));
    answer("getCityChannelHomeInfo", homeReply(1, 1, 1, 1));
    // The lists opened below request their own data, so each command gets an empty but valid
    // answer under the key it uses.
    answer("getLocalNews", good("data", json::array()));
    answer("getOldLocalActivity", good("data", json::array()));
    answer("getRunningLocalActivity", good("running_activity", json::array()));
    answer("getResourceList", good("subject", json::array()));
    auto screen = openBuilt();
    screen->moreTapWithIndex(0);
    driver->advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalNewsListViewController>(top()));
    popTop();
    screen->moreTapWithIndex(1);
    driver->advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalActivityListViewController>(top()));
    popTop();
    // Index 7 matches no section, so nothing is pushed and the channel stays on top.
    screen->moreTapWithIndex(7);
    driver->advance(1);
    EXPECT_EQ(top(), screen);

    // A parent's channel hands the child on to the resource list.
    auto child = std::make_shared<LoginUserChildrenInfoDTO>();
    child->gradeid = "8";
    // Both values are set before the tap, since they are passed on when the list is opened.
    screen->setIsParent(true);
    screen->setDto(child);
    screen->moreTapWithIndex(3);
    driver->advance(1);
    const auto list = std::dynamic_pointer_cast<LocalResourceListViewController>(top());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isParent);
    // The pointers are compared, so the list must hold the very same child object and not a copy
    // with equal fields.
    EXPECT_EQ(list->dto, child);
}

}  // namespace
}  // namespace lumesca
