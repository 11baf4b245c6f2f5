/*
 * Tests the cart screen from its first load to payment and deletion, against a gateway whose
 * replies each test sets. Server items become rows grouped by subject; choosing rows drives the
 * count, the price with its coupon reduction and the two buttons, and the chosen ids go to the
 * payment page or the deletion command. Coupons live in a shared DisCountListModel, so it is
 * emptied around each test. The later tests hold back or fail the reload that follows a deletion,
 * to check that the cart stays correct in every order of replies.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/CartTableViewCell.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXMyBagMainVC.h"
#include "courseshop/KXMyBoughtVC.h"
#include "courseshop/KXMyCartVC.h"
#include "courseshop/KXWebViewController.h"
#include "courseshop/MyBagRecords.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"

namespace lumesca {
namespace {

// The due amount also fills the price field, so a test sets one figure for both. Without a
// discounts argument the item carries an empty coupon list.
nlohmann::json cartItem(const std::string& id, const std::string& due,
                        nlohmann::json discounts = nlohmann::json::array()) {
    return {
        {"id", id},     {"title", "资源" + id}, {"author", "王"},     {"validity", "一年"},
        {"price", due}, {"due", due},           {"bought_number", 3}, {"discountlist", std::move(discounts)}};
}

// Takes 20 off once the items under it reach 100. The amounts are text, as the odd-text test
// relies on when it replaces them.
nlohmann::json fullReductionCoupon() {
    return {{"id", "c1"},     {"type", "1"},      {"enough", "100"},
            {"reduce", "20"}, {"total_count", 2}, {"use_count", 0}};
}

// Two subjects: 60 and 50 under one coupon, then 12.9 alone.
nlohmann::json cartWithCoupon() {
    return {{"result", "1"},
            {"list",
             {{{"reid", 1},
               {"retitle", "数学"},
               {"reslist",
                {cartItem("11", "60", nlohmann::json::array({fullReductionCoupon()})),
                 cartItem("12", "50", nlohmann::json::array({fullReductionCoupon()}))}}},
              {{"reid", 2}, {"retitle", "语文"}, {"reslist", {cartItem("21", "12.9")}}}}}};
}

nlohmann::json cartWithoutCoupon() {
    return {
        {"result", "1"},
        {"list",
         {{{"reid", 1}, {"retitle", "数学"}, {"reslist", {cartItem("11", "60"), cartItem("12", "50")}}}}}};
}

class KXMyCartVCTest : public test::CourseShopFixture {
  protected:
    void SetUp() override {
        CourseShopFixture::SetUp();
        // The model is a singleton that outlives each test, so coupons of an earlier cart would
        // otherwise still be found here. TearDown clears it again for whatever runs next.
        DisCountListModel::sharedInstance().removeAll();
    }
    void TearDown() override {
        DisCountListModel::sharedInstance().removeAll();
        CourseShopFixture::TearDown();
    }
    // The replies argument is the number of getNobuyList calls since the test began, not since
    // this cart was pushed. A second cart in the same test has to pass a higher number, or the
    // wait could be met by the earlier calls.
    std::shared_ptr<KXMyCartVC> openCart(std::size_t replies = 1) {
        auto cart = ui::make<KXMyCartVC>();
        push(cart);
        EXPECT_TRUE(waitUntil([&] { return cart->btnPay() && calls("getNobuyList").size() >= replies; }));
        driver->runPending();
        return cart;
    }
    // Taps the check box of one row, which toggles it: a second call on the same row takes the
    // choice back. A failed ASSERT here leaves only this helper, not the test that called it.
    void choose(KXMyCartVC& cart, int section, int row) {
        const auto cell =
            std::dynamic_pointer_cast<CartTableViewCell>(cart.tableView()->cellForRow({section, row}));
        ASSERT_TRUE(cell) << driver->dump();
        ASSERT_TRUE(driver->tap(cell->btnButton()));
    }
};

TEST_F(KXMyCartVCTest, ChoosingPricesTheItemsAndEnablesTheButtons) {
    answer("getNobuyList", cartWithCoupon());
    const auto cart = openCart();
    EXPECT_EQ(cart->title(), "待购买的资源");
    ASSERT_EQ(cart->arrData().size(), 2U);
    EXPECT_FALSE(cart->btnPay()->isEnabled());
    EXPECT_FALSE(cart->btnDelete()->isEnabled());
    EXPECT_EQ(cart->labTips()->attributedText()->string(), "参与优惠活动：¥0,总价¥0");

    choose(*cart, 0, 0);
    EXPECT_TRUE(cart->btnPay()->isEnabled());
    EXPECT_TRUE(cart->btnDelete()->isEnabled());
    // Layout has to run before the title label's text and its fit are read.
    cart->btnDelete()->layoutIfNeeded();
    EXPECT_EQ(cart->btnDelete()->titleLabel()->text(), "批量删除");
    EXPECT_FALSE(cart->btnDelete()->titleLabel()->textLayout().ellipsis)
        << "the bar button's title shows whole";
    EXPECT_EQ(cart->btnDelete()->frame().maxX(), ui::Screen::main().width() - 10) << "widened to the left";
    EXPECT_TRUE(std::dynamic_pointer_cast<CartTableViewCell>(cart->tableView()->cellForRow({0, 0}))
                    ->btnButton()
                    ->isSelected());
    choose(*cart, 0, 1);
    choose(*cart, 1, 0);
    EXPECT_EQ(cart->nChooseItermNum(), 3);
    // The two items under the coupon make 60 + 50 = 110, which reaches 100, so 20 comes off. The
    // uncovered 12.9 is added in full: 90 + 12.9 = 102.9.
    EXPECT_EQ(cart->labTips()->attributedText()->string(), "参与优惠活动：-¥20,总价¥102.9");

    // The same three rows are tapped again, so each choice is undone and the buttons have to fall
    // back to disabled.
    for (const auto& [section, row] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        choose(*cart, section, row);
    }
    EXPECT_EQ(cart->nChooseItermNum(), 0);
    EXPECT_FALSE(cart->btnPay()->isEnabled());
    EXPECT_FALSE(cart->btnDelete()->isEnabled());
}

TEST_F(KXMyCartVCTest, EachCheckBoxNamesItsCourseAndTheBlankDeleteButtonIsStillNamed) {
    answer("getNobuyList", cartWithCoupon());
    const auto cart = openCart();
    EXPECT_EQ(ui::spokenName(*cart->btnDelete()), "批量删除") << "drawn blank while nothing is chosen";
    for (const auto& [section, row, name] :
         {std::tuple{0, 0, "选择资源11"}, std::tuple{0, 1, "选择资源12"}, std::tuple{1, 0, "选择资源21"}}) {
        const auto cell =
            std::dynamic_pointer_cast<CartTableViewCell>(cart->tableView()->cellForRow({section, row}));
        ASSERT_TRUE(cell) << driver->dump();
        EXPECT_EQ(ui::spokenName(*cell->btnButton()), name);
    }
}

TEST_F(KXMyCartVCTest, AmountsWithOddTextCostWhatTheyStartWith) {
    // The amounts are read by their leading number, with blanks before it skipped: "100元" counts
    // as 100 and " 20 " as 20.
    auto coupon = fullReductionCoupon();
    coupon["enough"] = "100元";
    coupon["reduce"] = " 20 ";
    answer("getNobuyList",
           {{"result", "1"},
            {"list",
             {{{"reid", 1},
               {"retitle", "数学"},
               {"reslist",
                {cartItem("11", "12.345", nlohmann::json::array({coupon})),
                 cartItem("12", " 80元", nlohmann::json::array({coupon})), cartItem("13", "abc")}}}}}});
    const auto cart = openCart();
    const auto price = [&cart](int row) {
        return std::dynamic_pointer_cast<CartTableViewCell>(cart->tableView()->cellForRow({0, row}))
            ->priceLabel()
            ->attributedText()
            ->string();
    };
    // 12.345 is rounded to two decimals, 12.35, and the sum below uses the rounded value.
    EXPECT_EQ(price(0), "价格: ¥12.35");
    EXPECT_EQ(price(1), "价格: ¥80");
    EXPECT_EQ(price(2), "价格: ¥0") << "a text with no number at all";
    choose(*cart, 0, 0);
    choose(*cart, 0, 1);
    // 12.35 + 80 = 92.35 stays under 100, so nothing comes off. Were "100元" read as 0, the coupon
    // would apply here.
    EXPECT_EQ(cart->labTips()->attributedText()->string(), "参与优惠活动：¥0,总价¥92.35")
        << "the threshold of 100 is not reached";
    choose(*cart, 0, 2);
    // The total is held in hundredths: 1235 + 8000 + 0 for the item without a number.
    EXPECT_EQ(cart->nTotal(), 9235);
}

TEST_F(KXMyCartVCTest, PayingSendsTheIdsInRowOrderAndLandsOnTheBoughtListAboveTheBag) {
    answer("getNobuyList", cartWithCoupon());
    const auto bag = ui::make<KXMyBagMainVC>();
    push(bag);
    const auto cart = openCart();
    // Chosen from the last row to the first, so the order 11, 12, 21 in the address can only come
    // from the rows and not from the taps.
    choose(*cart, 1, 0);
    choose(*cart, 0, 1);
    choose(*cart, 0, 0);
    ASSERT_TRUE(driver->tap(cart->btnPay()));
    driver->runPending();
    const auto payment = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->title(), "支付");
    EXPECT_NE(payment->url().find("/make?"), std::string::npos) << payment->url();
    EXPECT_EQ(extendOf(payment->url()), "1001,11,12,21");

    // The payment page is popped first and its success callback run by hand afterwards. The local
    // pointer keeps the page alive for that call.
    navigation->popViewController(false);
    ASSERT_TRUE(payment->buySuccessBlock);
    payment->buySuccessBlock();
    driver->runPending();
    const auto stack = navigation->viewControllers();
    // The bought list takes the cart's place: what remains is the screen below the bag, the bag,
    // and the new list.
    ASSERT_EQ(stack.size(), 3U);
    EXPECT_EQ(stack[1], bag);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXMyBoughtVC>(stack[2]));
}

TEST_F(KXMyCartVCTest, ADeletionSendsFlagOneAndReloadsWithNothingChosen) {
    answer("getNobuyList", cartWithCoupon());
    answer("deleteNobuy", {{"result", "1"}});
    const auto cart = openCart();
    choose(*cart, 0, 1);
    choose(*cart, 1, 0);
    ASSERT_TRUE(driver->tap(cart->btnDelete()));
    // The second list request is the reload, sent once the deletion is confirmed, so the recorded
    // deletion can be read right after this wait.
    ASSERT_TRUE(waitForCalls("getNobuyList", 2));
    const auto removal = calls("deleteNobuy").at(0);
    EXPECT_EQ(removal.field("id"), "12,21");
    EXPECT_EQ(removal.field("flag"), "1");
    // This stub returns the full cart again. Without rows 12 and 21 only one subject is left, so
    // two subjects with row 12 unchosen mean that the reload has landed.
    ASSERT_TRUE(
        waitUntil([&] { return cart->arrData().size() == 2 && !cart->arrData()[0]->carts[1]->bChoose; }));
    EXPECT_EQ(cart->nChooseItermNum(), 0);
    EXPECT_FALSE(cart->btnPay()->isEnabled());
}

TEST_F(KXMyCartVCTest, ARefusedDeletionShowsItsTextAndDoesNotReload) {
    answer("getNobuyList", cartWithCoupon());
    // Two kinds of failure in turn: a refusal shows the server's own desc, while the HTTP error
    // further down shows the general network text.
    answer("deleteNobuy", {{"result", "0"}, {"desc", "删除失败"}});
    const auto cart = openCart();
    choose(*cart, 0, 0);
    ASSERT_TRUE(driver->tap(cart->btnDelete()));
    ASSERT_TRUE(waitForText("删除失败"));
    driver->advance(1.1);  // the tip goes
    servers.gateway.onCommand("deleteNobuy",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    // The choice has survived the refusal, so the same button sends the deletion again without a
    // new tap on the row.
    ASSERT_TRUE(driver->tap(cart->btnDelete()));
    ASSERT_TRUE(waitForText("网络异常"));
    // The single call is the first load, so neither failure set off a reload.
    EXPECT_EQ(calls("getNobuyList").size(), 1U);
    EXPECT_EQ(cart->nChooseItermNum(), 1);
}

TEST_F(KXMyCartVCTest, ALaterCartWithoutTheCouponLeavesNoTraceOfIt) {
    std::atomic<int> replies{0};
    answerWith("getNobuyList", [&replies](const test::ServerCall&) {
        // The first request gets the cart with the coupon, each later one the cart without it.
        return replies++ == 0 ? cartWithCoupon() : cartWithoutCoupon();
    });
    const auto cart = openCart();
    // Looked up by subject id and coupon id, here "1" and "c1" from the first reply.
    EXPECT_TRUE(DisCountListModel::sharedInstance().GetDiscount_withId("1", "c1"));
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    ASSERT_TRUE(waitUntil([&] { return cart->arrData().size() == 1; }));
    EXPECT_EQ(DisCountListModel::sharedInstance().GetDiscountList("1"), nullptr);
    choose(*cart, 0, 0);
    choose(*cart, 0, 1);
    // 60 + 50 would reach the old coupon's threshold, so a leftover would show as a reduction of
    // 20. Without one the total is the full 11000 hundredths.
    EXPECT_EQ(cart->nRedues(), 0);
    EXPECT_EQ(cart->nTotal(), 11000);
}

// The server's cart, which removals change while reloads of it are on their way.
class ServerCart {
  public:
    explicit ServerCart(std::vector<std::string> ids) : ids_(std::move(ids)) {}
    // Commas are put around both the list and the id so that only whole ids match: "1" is not
    // found in ",11,12,", while "11" is.
    void remove(const std::string& joinedIds) {
        const std::lock_guard lock(mutex_);
        std::erase_if(ids_, [&joinedIds](const std::string& id) {
            return ("," + joinedIds + ",").find("," + id + ",") != std::string::npos;
        });
    }
    nlohmann::json reply() const {
        const std::lock_guard lock(mutex_);
        nlohmann::json items = nlohmann::json::array();
        for (const auto& id : ids_) {
            items.push_back(cartItem(id, "10"));
        }
        return {{"result", "1"}, {"list", {{{"reid", 1}, {"retitle", "数学"}, {"reslist", items}}}}};
    }

  private:
    mutable std::mutex mutex_;  // guards ids_
    std::vector<std::string> ids_;
};

TEST_F(KXMyCartVCTest, TwoQuickRemovalsLeaveTheCartOfTheLastReloadWhicheverLandsLast) {
    // The handlers hold shared copies of this state, so it lives as long as they do and the test
    // can still open the gate.
    const auto serverCart = std::make_shared<ServerCart>(std::vector<std::string>{"11", "12", "13"});
    const auto firstReload = std::make_shared<test::ReplyGate>();
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getNobuyList", [serverCart, firstReload, asked](const test::ServerCall&) {
        // The reply is built when the request arrives, before any gate holds it. The slow reload
        // therefore carries the list as it was after the first removal, 12 and 13, even when it
        // lands last.
        auto reply = test::ServerReply::encrypted(serverCart->reply());
        if ((*asked)++ == 1) {
            reply.gate = firstReload;  // the reload after the first removal is slow
        }
        return reply;
    });
    servers.gateway.onCommand("deleteNobuy", [serverCart](const test::ServerCall& call) {
        serverCart->remove(call.field("id").value_or(""));
        return test::ServerReply::encrypted({{"result", "1"}});
    });
    const auto cart = openCart();
    ASSERT_EQ(cart->arrData().at(0)->carts.size(), 3U);

    choose(*cart, 0, 0);
    ASSERT_TRUE(driver->tap(cart->btnDelete()));
    ASSERT_TRUE(waitForCalls("getNobuyList", 2));
    ASSERT_EQ(cart->arrData().at(0)->carts.at(0)->strId, "12") << "the confirmed removal leaves at once";
    // Row 0 is now item 12, since 11 has already gone.
    choose(*cart, 0, 0);
    ASSERT_TRUE(driver->tap(cart->btnDelete()));
    ASSERT_TRUE(waitUntil([&] { return cart->arrData().at(0)->carts.size() == 1; }));

    // Lets the outdated list with 12 and 13 arrive after the cart is down to 13. Applying it would
    // bring 12 back.
    firstReload->open();
    ASSERT_TRUE(waitForEveryReply());
    const auto& left = cart->arrData().at(0)->carts;
    ASSERT_EQ(left.size(), 1U) << "the removed resource does not come back";
    EXPECT_EQ(left[0]->strId, "13");
    choose(*cart, 0, 0);
    EXPECT_EQ(cart->nTotal(), 1000) << "only what is still in the cart is paid for";
}

// What the server confirmed removed leaves the cart, its price and the choice at once, whatever becomes of
// the reload that follows: "付款" never sends a removed item.
TEST_F(KXMyCartVCTest, AConfirmedRemovalLeavesTheCartWhateverTheReloadDoes) {
    // Each case supplies the reply to the reload after a removal. The gate is passed to all of
    // them, but only the slow one attaches it to its reply.
    struct Case {
        const char* name;
        std::function<test::ServerReply(const std::shared_ptr<test::ReplyGate>& held)> reload;
    };
    const std::vector<Case> cases = {
        {"reload fails", [](const auto&) { return test::ServerReply::httpError(500); }},
        {"reload refused",
         [](const auto&) {
             return test::ServerReply::encrypted({{"result", "0"}, {"desc", "系统繁忙"}});
         }},
        {"reload slow",
         [](const std::shared_ptr<test::ReplyGate>& held) {
             // The held reply still lists the removed items, and it stays closed until the checks
             // on the cart are done.
             auto reply = test::ServerReply::encrypted(cartWithCoupon());
             reply.gate = held;
             return reply;
         }},
    };
    answer("deleteNobuy", {{"result", "1"}});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto held = std::make_shared<test::ReplyGate>();
        const auto asked = std::make_shared<std::atomic<int>>(0);
        // The handler copies the case's function, so it does not depend on the loop variable. The
        // first request loads the full cart and later ones get the reply of the case.
        servers.gateway.onCommand("getNobuyList", [asked, held,
                                                   reload = test.reload](const test::ServerCall&) {
            return asked->fetch_add(1) == 0 ? test::ServerReply::encrypted(cartWithCoupon()) : reload(held);
        });
        // The recorded calls add up over the cases, so the waits count from this base: one more
        // for the first load, two more once the reload is asked for.
        const auto reloads = calls("getNobuyList").size();
        const auto cart = openCart(reloads + 1);
        // Items 11 and 21 are chosen. Removing 21 empties the second subject, which has to vanish
        // with it, and the first keeps only item 12.
        choose(*cart, 0, 0);
        choose(*cart, 1, 0);
        ASSERT_TRUE(driver->tap(cart->btnDelete()));
        ASSERT_TRUE(waitForCalls("getNobuyList", reloads + 2));
        ASSERT_TRUE(waitUntil([&] { return cart->nChooseItermNum() == 0; })) << "the removed stay chosen";
        ASSERT_EQ(cart->arrData().size(), 1U);
        ASSERT_EQ(cart->arrData()[0]->carts.size(), 1U);
        EXPECT_EQ(cart->arrData()[0]->carts[0]->strId, "12");
        EXPECT_EQ(cart->nTotal(), 0);
        EXPECT_FALSE(cart->btnPay()->isEnabled());

        choose(*cart, 0, 0);
        // Item 12 costs 50 by itself, below the coupon's 100, so the total is 5000 hundredths with
        // nothing taken off.
        EXPECT_EQ(cart->nTotal(), 5000);
        ASSERT_TRUE(driver->tap(cart->btnPay()));
        driver->runPending();
        const auto payment = std::dynamic_pointer_cast<KXWebViewController>(top());
        ASSERT_TRUE(payment);
        EXPECT_EQ(extendOf(payment->url()), "1001,12");
        navigation->popToRootViewController(false);
        // The case ends with its cart. Every reload it set off is answered now: one landing late would take
        // the next case's first list. Then the payment page's push animation ends (a second is well past it)
        // and lets the cart go: a cart left over would reload at the next case's removal, one more request
        // that could land late.
        held->open();
        ASSERT_TRUE(waitForEveryReply());
        driver->advance(1);
    }
}

}  // namespace
}  // namespace lumesca
