/*
 * Checks cart totals and coupon reductions from a table of cases, then the tip text that shows
 * them. Each case becomes one group of cart items plus coupons in the shared DisCountListModel,
 * and the price is worked out from both. That registry outlives a case, so it must be emptied
 * before each cart is built. Texts are in yuan, results in whole fen held in 64 bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseshop/CartPrice.h"
#include "courseshop/KXMyCartVC.h"
#include "courseshop/MyBagRecords.h"
#include "platform/ui/AttributedString.h"

namespace lumesca {
namespace {

// Dues are texts, so cases can hold odd input such as "12元" or nothing at all.
struct PricedItem {
    std::string due;
    std::string couponId;  // of type "1"; empty for none
    bool chosen = true;
    std::string otherTypeCouponId = {};
};

// The counts matter only for spent coupons: 3 used of 3 leaves none, so the coupon reduces
// nothing.
struct PricedCoupon {
    std::string id;
    std::string enough;
    std::string reduce;
    int total = 3;
    int used = 0;
};

// The expected total is what remains after the reduction, and both are in fen: a due of "60"
// counts as 6000.
struct PriceCase {
    const char* name;
    std::vector<PricedCoupon> coupons;
    std::vector<PricedItem> items;
    std::int64_t total;
    std::int64_t reduce;
};

// Builds the items and also fills the shared registry, so a coupon left from an earlier case would
// be kept instead of this case's own.
std::vector<SubjectModel::Ptr> cartOf(const PriceCase& priced) {
    auto group = std::make_shared<SubjectModel>();
    int id = 0;
    for (const auto& entry : priced.items) {
        nlohmann::json discounts = nlohmann::json::array();
        for (const auto& coupon : priced.coupons) {
            // An item lists just the coupon it names; with an empty couponId nothing matches.
            if (coupon.id == entry.couponId) {
                discounts.push_back({{"id", coupon.id},
                                     {"type", "1"},
                                     {"enough", coupon.enough},
                                     {"reduce", coupon.reduce},
                                     {"total_count", coupon.total},
                                     {"use_count", coupon.used}});
            }
        }
        // A threshold of 0 and 30 off would always apply if type "2" counted, so an unreduced
        // total shows that it is left out.
        if (!entry.otherTypeCouponId.empty()) {
            discounts.push_back({{"id", entry.otherTypeCouponId},
                                 {"type", "2"},
                                 {"enough", "0"},
                                 {"reduce", "30"},
                                 {"total_count", 3},
                                 {"use_count", 0}});
        }
        auto item = CartModel::initWithDic(
            {{"id", std::to_string(++id)}, {"due", entry.due}, {"discountlist", discounts}});
        item->bChoose = entry.chosen;
        group->carts.push_back(item);
    }
    // Coupons no item lists still sit in the registry, as they would after an item that was not chosen.
    for (const auto& coupon : priced.coupons) {
        // Adds only what the registry does not hold yet, so no coupon is entered twice.
        if (!DisCountListModel::sharedInstance().GetDiscount_withId("1", coupon.id)) {
            DisCountListModel::sharedInstance().addDiscount(
                DisCountModel::initWithDic({{"id", coupon.id},
                                            {"type", "1"},
                                            {"enough", coupon.enough},
                                            {"reduce", coupon.reduce},
                                            {"total_count", coupon.total},
                                            {"use_count", coupon.used}}));
        }
    }
    return {group};
}

// A coupon compares its threshold with the sum of its own chosen items: 60 + 50 = 110 reaches 100,
// so 11000 - 2000 = 9000 remains. With one of them unchosen the sum is 60 and nothing comes off. A
// coupon with no chosen item gives nothing, even at a threshold of 0 or below.
TEST(CartPriceTest, CouponsReduceOnlyWhatTheirChosenItemsReach) {
    // A reduction stops at its items' sum: 80 off 60 takes 6000 and leaves the other item's 5000
    // untouched. Rounding is to the nearest fen: 12.345 becomes 1235, which with three times 1200
    // makes 4835, and a threshold of 90.005 becomes 9001, just above a sum of 9000. Sums too large
    // for 64 bits stay at INT64_MAX instead of wrapping round.
    const std::vector<PriceCase> cases = {
        {"threshold reached", {{"c", "100", "20"}}, {{"60", "c"}, {"50", "c"}}, 9000, 2000},
        {"threshold missed", {{"c", "120", "20"}}, {{"60", "c"}, {"50", "c"}}, 11000, 0},
        {"no uses left", {{"c", "100", "20", 3, 3}}, {{"60", "c"}, {"50", "c"}}, 11000, 0},
        {"another coupon type only", {}, {{"60", "", true, "x"}, {"50", "", true, "x"}}, 11000, 0},
        {"two coupons each reached",
         {{"c", "100", "20"}, {"d", "30", "5"}},
         {{"60", "c"}, {"50", "c"}, {"40", "d"}},
         12500,
         2500},
        {"an unchosen item does not count", {{"c", "100", "20"}}, {{"60", "c"}, {"50", "c", false}}, 6000, 0},
        {"threshold 0 with none of its items chosen",
         {{"c", "0", "20"}},
         {{"60", "c", false}, {"50", ""}},
         5000,
         0},
        {"a threshold below 0 likewise", {{"c", "-1", "20"}}, {{"60", "c", false}}, 0, 0},
        {"a reduction above its sum", {{"c", "0", "80"}}, {{"60", "c"}, {"50", ""}}, 5000, 6000},
        {"decimal yuan add exactly", {}, {{"12.9", ""}, {"0.5", ""}}, 1340, 0},
        {"nothing chosen", {{"c", "100", "20"}}, {{"60", "c", false}}, 0, 0},
        // Amounts are the number their text starts with, to the nearest fen.
        {"odd dues count in full", {}, {{"12.345", ""}, {" 12", ""}, {"12 ", ""}, {"12元", ""}}, 4835, 0},
        {"a threshold with a unit still bars", {{"c", "100元", "20"}}, {{"60", "c"}, {"30", "c"}}, 9000, 0},
        {"a threshold past a whole fen bars by that fen",
         {{"c", "90.005", "20"}},
         {{"60", "c"}, {"30", "c"}},
         9000,
         0},
        {"an odd reduction", {{"c", "100", " 20元"}}, {{"60", "c"}, {"50.004", "c"}}, 9000, 2000},
        {"a due with no number is 0", {}, {{"abc", ""}, {"", ""}, {"50", ""}}, 5000, 0},
        {"a negative due is 0", {}, {{"-60", ""}, {"50", ""}}, 5000, 0},
        {"huge dues stay huge", {}, {{"1e30", ""}, {"99999999999999999999", ""}}, INT64_MAX, 0},
        {"a huge sum under a coupon",
         {{"c", "100", "20"}},
         {{"99999999999999999999", "c"}, {"1", "c"}, {"5", ""}},
         INT64_MAX - 1500,  // the coupon's items sum to the largest amount, less its 20, plus the 5
         2000},
    };
    for (const auto& priced : cases) {
        DisCountListModel::sharedInstance().removeAll();
        // cartOf runs while the arguments are evaluated, so the registry is filled by the time the
        // price is worked out.
        const auto price = CartPrice::CaculatePrice(cartOf(priced), DisCountListModel::sharedInstance());
        EXPECT_EQ(price.nTotal, priced.total) << priced.name;
        EXPECT_EQ(price.nRedues, priced.reduce) << priced.name;
        EXPECT_GE(price.nTotal, 0) << priced.name;
    }
    // Leaves the registry empty for other tests in the same process.
    DisCountListModel::sharedInstance().removeAll();
}

TEST(CartPriceTest, TheTipShowsYuanWithAMinusOnlyForAReduction) {
    // The arguments are the reduction and then the total, in fen: 9000 shows as 90 and 1340 as
    // 13.4, without trailing zeros.
    EXPECT_EQ(KXMyCartVC::tipsText(2000, 9000).string(), "参与优惠活动：-¥20,总价¥90");
    EXPECT_EQ(KXMyCartVC::tipsText(0, 1340).string(), "参与优惠活动：¥0,总价¥13.4");
    const auto tip = KXMyCartVC::tipsText(0, 1340);
    // The last character belongs to the total, so its colour is the total's.
    const auto total = tip.attributesAt(tip.length() - 1);
    EXPECT_EQ(total.foregroundColor, ui::Color::red());
}

}  // namespace
}  // namespace lumesca
