/*
 * Opens the app detail page with prepared server replies and checks which version it shows, where
 * its two buttons lead, and how it keeps up with orders and unsubscribes. The page receives a
 * model, asks getAppDetails for the app's versions and builds its views from the reply, so the
 * tests wait for a button before touching it. Notifications and showing the page again cause
 * further requests, and several tests count these exactly. Gated replies put answers in a chosen
 * order, to prove that a late one does not undo a newer state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AppCentreFixture.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/APPDetailViewController.h"
#include "appcentre/APPPayWebViewController.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppModel.h"
#include "foundation/DES3Util.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "screens/WebViewViewController.h"
#include "support/ReplyFence.h"
#include "support/RequestFaults.h"
#include "support/TextInk.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

// Shared by the model handed in and the versions in the replies, so both describe the same app.
constexpr int kDetailTestAppId = 7001;

// Makes the page the way its openers do and supplies version records. Counting of notifications is
// switched on by the tests that need it; in the others both counts stay zero.
class APPDetailViewControllerTest : public test::AppCentreFixture {
  protected:
    void SetUp() override {
        AppCentreFixture::SetUp();
        logInAs("1");
    }
    // The model an opener would pass on from its list, before any details are known. Fields given
    // here override the defaults of app.
    std::shared_ptr<AppModel> handedIn(nlohmann::json fields = nlohmann::json::object()) {
        return AppModel::parsingWithArray(nlohmann::json::array({app(kDetailTestAppId, std::move(fields))}))->front();
    }
    // The page made by name as its openers make it, pushed and built from the first reply.
    std::shared_ptr<APPDetailViewController> openDetail(const nlohmann::json& versions,
                                                        nlohmann::json handedFields = nlohmann::json::object()) {
        // The reply and the model must be in place before the push, since showing the page starts
        // the request for that model's details.
        answer("getAppDetails", goodReply(versions));
        auto page = ui::ClassRegistry::shared().create<APPDetailViewController>("APPDetailViewController");
        page->setModel(handedIn(std::move(handedFields)));
        push(page);
        // EXPECT and not ASSERT, because googletest's ASSERT macros cannot be used in a function
        // that returns a value. If the wait fails, the page is returned all the same and okBtn is
        // still null.
        EXPECT_TRUE(waitUntil([&] { return page->okBtn() != nullptr; })) << driver->dump();
        return page;
    }
    // Derives label and price from the service id, so versions can be told apart: version(3, {})
    // has serviceId "3", the name 版本3 and a price of 3. An empty {} arrives as JSON null, which
    // update would reject, hence the check. Fields given by the caller win over the derived ones.
    static nlohmann::json version(int serviceId, nlohmann::json fields) {
        nlohmann::json record = app(kDetailTestAppId, {{"serviceId", std::to_string(serviceId)},
                                                       {"uniform_name", "版本" + std::to_string(serviceId)},
                                                       {"price_me", serviceId}});
        if (fields.is_object()) {
            record.update(fields);
        }
        return record;
    }
    // Any name other than kAddOrder yields the cancel count.
    std::size_t notificationsOf(const std::string& name) {
        return name == AppCentreNotifications::kAddOrder ? addOrders : cancelOrders;
    }
    void countNotifications() {
        os::NotificationCenter::defaultCenter().addObserver(this, AppCentreNotifications::kAddOrder,
                                                            [this](const os::Notification&) { ++addOrders; });
        os::NotificationCenter::defaultCenter().addObserver(this, AppCentreNotifications::kCancelOrder,
                                                            [this](const os::Notification&) { ++cancelOrders; });
    }
    void TearDown() override {
        // Runs for tests that registered nothing too. The callbacks capture the fixture, so they
        // have to be gone before it is.
        os::NotificationCenter::defaultCenter().removeObserver(this);
        AppCentreFixture::TearDown();
    }

    std::size_t addOrders = 0;
    std::size_t cancelOrders = 0;
};

// Versions 2 and 3 are both ordered (order_mode 1) and version 1 is not, so picking 3 shows that
// the last ordered one wins over the first. With an ordered version there is nothing to choose,
// and the heading changes accordingly.
TEST_F(APPDetailViewControllerTest, AnAppWithVersionsShowsTheLastOrderedOne) {
    const auto page = openDetail(nlohmann::json::array({version(1, {{"inapp_mode", 2}, {"order_mode", 2}}),
                                                        version(2, {{"inapp_mode", 2}, {"order_mode", 1}}),
                                                        version(3, {{"inapp_mode", 2}, {"order_mode", 1}})}),
                                 {{"inapp_mode", 2}});
    EXPECT_EQ(page->model()->serviceId, "3");
    EXPECT_TRUE(driver->findByText("应用版本"));
    EXPECT_FALSE(driver->findByText("选择应用版本"));
    EXPECT_EQ(calls("getAppDetails").front().field("id"), std::to_string(kDetailTestAppId));
}

// The reply is prepared but the fault breaks its delivery. The user must see the app's network
// message and none of the HTTP library's own error text.
TEST_F(APPDetailViewControllerTest, ADetailCutOffIsToldInTheAppsOwnWords) {
    answer("getAppDetails", goodReply(nlohmann::json::array({version(1, {})})));
    servers.gateway.setFaults(test::faultOnCommand("getAppDetails"));
    auto page = ui::ClassRegistry::shared().create<APPDetailViewController>("APPDetailViewController");
    page->setModel(handedIn());
    push(page);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; })) << driver->dump();
    EXPECT_FALSE(test::showsHttpLibraryText(driver->dump())) << driver->dump();
    EXPECT_FALSE(page->scrollBgView()) << "nothing built";
}

// Covers an empty version list twice: on a page not yet built, which stays empty, and on a built
// one, which keeps its views and its model.
TEST_F(APPDetailViewControllerTest, AGoodReplyWithoutVersionsShowsATipAndLeavesThePageAsItWas) {
    answer("getAppDetails", {{"result", "1"}, {"msg", "暂无详情"}, {"data", nlohmann::json::array()}});
    auto page = ui::make<APPDetailViewController>();
    page->setModel(handedIn());
    push(page);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("暂无详情") != nullptr; }));
    EXPECT_FALSE(page->scrollBgView()) << "nothing built";
    EXPECT_TRUE(page->modelArray().empty());

    // Pushed over the first page, which stays beneath it. The request count therefore goes 1 for
    // the first page, 2 for this one, 3 after the notification and 4 when the first page is
    // uncovered.
    const auto built = openDetail(nlohmann::json::array({version(1, {})}));
    ASSERT_TRUE(built->scrollBgView());
    answer("getAppDetails", {{"result", "1"}, {"msg", "暂无详情"}, {"data", nlohmann::json::array()}});
    // Held to compare identity later: a rebuilt page would have a different scroll view even if it
    // looked the same.
    const auto shown = built->scrollBgView();
    AppCentreNotifications::postAddOrder();
    // The page in view asks again, the one beneath as it shows again; the tip on the page in view tells that
    // its reply was handled.
    ASSERT_TRUE(
        waitUntil([&] { return calls("getAppDetails").size() == 3 && driver->findByText("暂无详情"); }));
    EXPECT_EQ(built->scrollBgView(), shown) << "the page is unchanged";
    EXPECT_EQ(built->modelArray().size(), 1u);
    navigation->popViewController(false);
    driver->runPending();
    ASSERT_TRUE(waitUntil([&] { return calls("getAppDetails").size() == 4; }));
    // Gives a surplus fifth request time to appear before the count is read again.
    driver->advance(1);
    EXPECT_EQ(calls("getAppDetails").size(), 4u) << "once, as it shows again";
}

// Measures the drawn characters, not just the label's text, because a label can hold the full text
// and still show it cut off.
TEST_F(APPDetailViewControllerTest, ARunOutPaidAppsUsersAndExpiryShowWholeInsideTheHeader) {
    openDetail(nlohmann::json::array({version(1, {{"inapp_mode", 1},
                                                  {"order_mode", 1},
                                                  {"author", "Lumesca"},
                                                  {"order_num", 400},
                                                  {"invalid_time", "2026-11-30 23:59:59"}})}),
               {{"inapp_mode", 1}, {"order_num", 400}});
    auto& window = *driver->window();
    const auto expiry = std::dynamic_pointer_cast<ui::Label>(driver->findByText("2026-11-30 23:59:59使用到期"));
    ASSERT_TRUE(expiry) << driver->dump();
    EXPECT_EQ(test::unreadableCharacters(*expiry, window), std::vector<std::size_t>{}) << "no \"…\"";

    const auto about = std::dynamic_pointer_cast<ui::Label>(driver->findByText("Lumesca\n400人在用"));
    ASSERT_TRUE(about && about->superview()) << driver->dump();
    // The header's last view is the line that closes it: no line of text reaches down to it.
    const auto& closingLine = *about->superview()->subviews().back();
    // Converted to window coordinates, the same space in which the character boxes are measured,
    // so the two can be compared.
    const double lineTop = closingLine.convertRect(closingLine.bounds(), &window).minY();
    for (const auto& box : test::characterBoxes(*about, window, 1)) {
        EXPECT_LE(box.bottom, lineTop) << "character " << static_cast<std::uint32_t>(box.character);
    }
}

TEST_F(APPDetailViewControllerTest, TwoPicturesMakeAStripOfTwoHalves) {
    const auto page = openDetail(nlohmann::json::array(
        {version(1, {{"intro_imgs", "http://192.0.2.3/1.png,http://192.0.2.3/2.png"}})}));
    const double width = ui::Screen::main().width();
    // The strip is two cells of half the screen less 20 points, with 4 points added to each. On a
    // screen 375 wide that is 2 * (177.5 + 4) = 363.
    EXPECT_DOUBLE_EQ(page->previewStrip()->contentSize().width, 2 * ((width - 20) / 2 + 4));
    EXPECT_TRUE(page->previewStrip()->viewWithTag(901));
}

// None of the three versions is ordered, so the page offers a choice and starts with the first one
// selected.
TEST_F(APPDetailViewControllerTest, ChoosingAVersionByItsLabelActsOnThatVersion) {
    const auto versions = nlohmann::json::array({version(1, {{"inapp_mode", 2}, {"order_mode", 2}, {"source_id", 2}}),
                                                 version(2, {{"inapp_mode", 2}, {"order_mode", 2}, {"source_id", 2}}),
                                                 version(3, {{"inapp_mode", 2}, {"order_mode", 2}, {"source_id", 2}})});
    const auto page = openDetail(versions, {{"inapp_mode", 2}});
    ASSERT_TRUE(driver->findByText("选择应用版本"));
    const auto radio = std::dynamic_pointer_cast<ui::Button>(driver->findByTag(100));
    ASSERT_TRUE(radio && radio->isSelected());
    // Radio buttons are tagged from 100 and labels from 200, both by position: tapping label 202
    // must select radio 102, clear radio 100 and set the index to 2, which is service id 3.
    ASSERT_TRUE(driver->tap(driver->findByTag(202)));
    EXPECT_FALSE(radio->isSelected());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(driver->findByTag(102))->isSelected());
    EXPECT_EQ(page->selectIndex(), 2);

    ASSERT_TRUE(driver->tap(page->okBtn()));
    const auto payment = std::dynamic_pointer_cast<APPPayWebViewController>(top());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->model()->serviceId, "3") << "the payment page is made with the chosen version";
}

// A table of version fields and the effect of tapping one of the two buttons. The fields decide
// the target; the same loop opens, taps and checks for all rows.
TEST_F(APPDetailViewControllerTest, TapsCarryOutTheirRows) {
    struct Case {
        std::string name;
        nlohmann::json fields;
        // True taps okBtn, false taps cancelBtn.
        bool ok;
        std::function<void(APPDetailViewController&)> check;
    };
    // Makes a check that compares the title of the top screen. For the course shop this works
    // because the fixture registers a plain screen titled with the class name.
    const auto topIs = [this](const char* title) {
        return [this, title](APPDetailViewController&) { EXPECT_EQ(top()->title(), title); };
    };
    const std::vector<Case> cases{
        {"website only", {{"source_id", 1}, {"inapp_mode", 1}, {"order_mode", 1}, {"type", 4}}, true,
         [this](APPDetailViewController& page) {
             // The page stays on top: this kind of app opens nothing and explains itself in an
             // alert.
             EXPECT_EQ(top().get(), &page);
             EXPECT_TRUE(driver->find<CommonAlertView>());
             EXPECT_TRUE(driver->tapText("知道了"));
         }},
        {"app page",
         {{"source_id", 1}, {"inapp_mode", 1}, {"order_mode", 1}, {"openid", "tok"},
          {"url", "http://192.0.2.5/my app/authProduct?a=1&b=2"}},
         true,
         [this](APPDetailViewController&) {
             const auto web = std::dynamic_pointer_cast<WebViewViewController>(top());
             ASSERT_TRUE(web);
             // The address is split after the question mark: the part up to and including it
             // becomes the url, with the space turned into a plus sign, and "a=1&b=2" becomes the
             // param. The record's openid travels as the app token.
             EXPECT_EQ(web->url(), "http://192.0.2.5/my+app/authProduct?");
             EXPECT_EQ(web->param(), "a=1&b=2");
             EXPECT_EQ(web->appToken, "tok");
         }},
        {"course shop", {{"source_id", 3}, {"inapp_mode", 0}, {"order_mode", 2}, {"type", 3}}, true,
         topIs(kCourseShopClass)},
        {"authorisation", {{"source_id", 1}, {"inapp_mode", 0}, {"order_mode", 2}}, true, topIs("应用授权")},
        {"renew", {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}, {"invalid_time", "2027-01-01"}}, false,
         [this](APPDetailViewController&) {
             // This row differs from the next in its invalid_time alone: an ordered paid app with
             // an expiry leads to payment, one without it to the unsubscribe question.
             EXPECT_TRUE(std::dynamic_pointer_cast<APPPayWebViewController>(top()));
         }},
        {"unsubscribe question", {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}}, false,
         [this](APPDetailViewController&) {
             EXPECT_TRUE(driver->findByText("确定要退订该应用吗？"));
             // Declines the question, so no unsubscribe is sent and the next row starts without an
             // alert.
             EXPECT_TRUE(driver->tapText("取消"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = openDetail(nlohmann::json::array({version(1, c.fields)}));
        ASSERT_TRUE(driver->tap(c.ok ? page->okBtn() : page->cancelBtn())) << driver->dump();
        c.check(*page);
        // Removes whatever the row opened, so the next row's page again sits directly above home.
        navigation->popToRootViewController(false);
    }
}

// A paid app not yet ordered that has an address offers a trial on the second button. The page is
// checked before the wait for the statistics call, so opening it must not depend on that call's
// reply.
TEST_F(APPDetailViewControllerTest, FreeTrialRecordsTheEventAndOpensThePageAtOnce) {
    answer("statisticsData", {{"result", "1"}});
    const auto page = openDetail(nlohmann::json::array(
        {version(1, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 2}, {"url", "http://192.0.2.5/try"}})}));
    EXPECT_EQ(page->cancelBtn()->currentImage()->name(), "freetryon");
    ASSERT_TRUE(driver->tap(page->cancelBtn()));
    EXPECT_TRUE(std::dynamic_pointer_cast<WebViewViewController>(top()));
    ASSERT_TRUE(waitForCalls("statisticsData", 1));
    const auto event = calls("statisticsData").front();
    EXPECT_EQ(event.field("type"), "10");
    EXPECT_EQ(event.field("desid"), std::to_string(kDetailTestAppId));
}

// Follows one unsubscribe from the question to the rebuilt page. Acceptance is told by ret "0"
// here, while an accepted order is told by result "1".
TEST_F(APPDetailViewControllerTest, AGoodUnsubscribeEmptiesThePageAnnouncesItAndRebuilds) {
    countNotifications();
    const auto page = openDetail(nlohmann::json::array({version(4, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}})}));
    answer("companyAppGrantNew", {{"ret", "0"}, {"msg", "退订成功"}});
    ASSERT_TRUE(driver->tap(page->cancelBtn()));
    // Switched after the page was built as ordered and before the confirmation, because the
    // accepted unsubscribe makes the page ask again and this is the state it must then find.
    answer("getAppDetails", goodReply(nlohmann::json::array({version(4, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 2}})})));
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return cancelOrders == 1; }));
    const auto grant = calls("companyAppGrantNew").front();
    EXPECT_EQ(grant.field("type"), "2");
    // An unsubscribe has no code of its own and sends "00" in that field.
    EXPECT_EQ(grant.field("recommend_code"), "00");
    EXPECT_EQ(grant.field("service_id"), "4");
    // Either a text on the page or an alert counts as telling the user.
    EXPECT_TRUE(driver->findByText("退订成功") || driver->visibleAlert());
    // The image is checked for null first, as a button may have none while the page is being
    // rebuilt.
    ASSERT_TRUE(waitUntil([&] { return page->okBtn()->currentImage() && page->okBtn()->currentImage()->name() == "ordernow"; }));
    // The two notifications are kept apart: an unsubscribe must not be announced as an order.
    EXPECT_EQ(notificationsOf(AppCentreNotifications::kAddOrder), 0u);
}

// An unsubscribe belongs to the account, not to its page: the app's page opened anew while the first is out
// sends no second one, and the accepted unsubscribe is announced though the page that asked is gone.
TEST_F(APPDetailViewControllerTest, AnUnsubscribeOutlivesItsPageAndIsSentOnceForTheApp) {
    test::ReplyFence replies;
    countNotifications();
    const auto ordered =
        nlohmann::json::array({version(4, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}})});
    const auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("companyAppGrantNew", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"ret", "0"}, {"msg", "退订成功"}});
        reply.gate = gate;
        return reply;
    });
    // Weak, so that the wait below can tell when the closed page has been destroyed; the block
    // ends the strong pointer held by the test.
    std::weak_ptr<APPDetailViewController> closed;
    {
        const auto first = openDetail(ordered);
        ASSERT_TRUE(driver->tap(first->cancelBtn()));
        ASSERT_TRUE(driver->tapText("确定"));
        ASSERT_TRUE(waitForCalls("companyAppGrantNew", 1));
        closed = first;
        navigation->popViewController(false);
    }
    ASSERT_TRUE(waitUntil([&] { return closed.expired(); }));

    // Sets the getAppDetails answer again but leaves the gated companyAppGrantNew handler in
    // place, so the first unsubscribe is still unanswered when the second is confirmed.
    const auto reopened = openDetail(ordered);
    ASSERT_TRUE(driver->tap(reopened->cancelBtn()));
    ASSERT_TRUE(driver->tapText("确定"));
    gate->open();
    // Reading the counts earlier could miss a second request or a repeated announcement still on
    // its way.
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_EQ(calls("companyAppGrantNew").size(), 1u) << "a second unsubscribe while the first was out";
    EXPECT_EQ(cancelOrders, 1u) << "the lists never hear of the unsubscribe of a page closed";
}

// Three requests for details are in play: the first builds the page, the second is held by a gate,
// and the third follows the unsubscribe and is answered at once. When the gate opens, the second
// reply still says order_mode 1 and has to be dropped because a newer answer is already shown.
TEST_F(APPDetailViewControllerTest,
       ADetailAskedBeforeAnUnsubscribeAndAnsweredAfterItDoesNotShowTheAppOrdered) {
    test::ReplyFence replies;
    const auto ordered =
        nlohmann::json::array({version(4, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}})});
    const auto page = openDetail(ordered);
    // A button without an image counts as an empty name, so the check below holds for both forms
    // of an ordered app.
    const auto orderedImage = page->okBtn()->currentImage() ? page->okBtn()->currentImage()->name() : "";
    ASSERT_NE(orderedImage, "ordernow");
    const auto appearing = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getAppDetails", [appearing, ordered](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted(goodReply(ordered));
        reply.gate = appearing;
        return reply;
    });
    // Back on the page from another one: the details are asked again, slowly.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    navigation->popViewController(false);
    // The held request must have reached the server before the handler is replaced; otherwise it
    // would get the new answer and there would be no stale reply to test.
    ASSERT_TRUE(waitForCalls("getAppDetails", 2));

    answer("companyAppGrantNew", {{"ret", "0"}, {"msg", "退订成功"}});
    answer("getAppDetails", goodReply(nlohmann::json::array(
                                {version(4, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 2}})})));
    ASSERT_TRUE(driver->tap(page->cancelBtn()));
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(waitUntil([&] {
        return page->okBtn()->currentImage() && page->okBtn()->currentImage()->name() == "ordernow";
    }));

    // Opened after the page shows the app as offered, which makes the old answer the last to
    // arrive.
    appearing->open();
    ASSERT_TRUE(waitForCalls("getAppDetails", 3));
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_TRUE(page->okBtn()->currentImage());
    EXPECT_EQ(page->okBtn()->currentImage()->name(), "ordernow")
        << "the app is offered, not shown as ordered";
}

// After a paid order the page asks for the details to rebuild, and, shown again as the payment page leaves,
// asks once more: the latest answer is the one shown, whether the page was built before or not.
TEST_F(APPDetailViewControllerTest, AfterAnAcceptedOrderThePageShowsTheAppOwned) {
    test::ReplyFence replies;
    // Starts with a paid app not ordered that can be tried, so both buttons carry images that must
    // be gone once it is owned.
    const auto page = openDetail(nlohmann::json::array({version(
        5, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 2}, {"url", "http://192.0.2.5/try"}})}));
    ASSERT_EQ(page->okBtn()->currentImage()->name(), "ordernow");
    ASSERT_EQ(page->cancelBtn()->currentImage()->name(), "freetryon");
    ASSERT_TRUE(driver->tap(page->okBtn()));
    const auto payment = std::dynamic_pointer_cast<APPPayWebViewController>(top());
    ASSERT_TRUE(payment);

    const auto owned =
        nlohmann::json::array({version(5, {{"source_id", 2}, {"inapp_mode", 1}, {"order_mode", 1}})});
    const auto rebuildLate = std::make_shared<test::ReplyGate>();
    // Shared, so the handler can count through its const copy of the pointer, and atomic, so
    // counting holds up if calls are served on another thread.
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getAppDetails", [rebuildLate, asked, owned](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted(goodReply(owned));
        // fetch_add returns the value before the addition: the first request after the payment
        // sees 0 and is gated, later ones are answered at once.
        if (asked->fetch_add(1) == 0) {
            reply.gate = rebuildLate;
        }
        return reply;
    });
    // Taken just before the payment reports success, so the checks count the requests caused by it
    // and not those of opening the page.
    const auto before = calls("getAppDetails").size();
    payment->webView()->scriptContext()->call("order_success", {});
    ASSERT_EQ(top(), page);
    // The order heard while the payment page covered it asks once, as the page shows again.
    ASSERT_TRUE(waitForCalls("getAppDetails", before + 1));
    rebuildLate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    // Hearing the order and being shown again are two reasons to ask, yet they must add up to one
    // request.
    EXPECT_EQ(calls("getAppDetails").size(), before + 1);
    ASSERT_TRUE(page->okBtn()->currentImage());
    EXPECT_NE(page->okBtn()->currentImage()->name(), "ordernow") << "offered again after paying";
    // The second button may have no image at all for an owned app, so a missing image is accepted
    // as well.
    EXPECT_FALSE(page->cancelBtn()->currentImage() &&
                 page->cancelBtn()->currentImage()->name() == "freetryon");
    EXPECT_EQ(page->model()->order_mode, 1);
}

}  // namespace
}  // namespace lumesca
