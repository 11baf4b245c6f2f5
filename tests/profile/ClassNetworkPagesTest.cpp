/*
 * Checks three pages about a plan of monthly minutes: the usage page drawn from the gateway's
 * getVClassSurplus reply, the offer whose confirmation is sent as suredredge, and the notice that
 * is acknowledged per user. The server's answers are registered before the step that asks for
 * them, and the tests then wait for a visible effect, such as a new drawing or a closed page,
 * before reading any result. The notice tests also measure the layout and compare rendered pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileScreenFixture.h"
#include "campaigns/MainEventManager.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "profile/ClassNetViewController.h"
#include "profile/LatticeContentInfoViewController.h"
#include "profile/LatticeContentTipViewController.h"
#include "profile/ProfileScreenEntry.h"
#include "support/TextInk.h"

namespace lumesca::test {
namespace {

// MainEventManager keeps state outside the fixture, so it is reset on both sides of a test:
// before, against what earlier tests left, and after, so that nothing passes to later ones.
class ClassNetworkPagesTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        MainEventManager::resetForTesting();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the manager is reset while the fixture beneath it still stands.
        MainEventManager::resetForTesting();
        ProfileScreenFixture::TearDown();
    }

    // Opens the usage page by its registered name and returns it once the reply has been drawn.
    // The reply and the type must both be in place before the page is shown, since showing it
    // sends the request and the request carries the type.
    std::shared_ptr<ClassNetViewController> openUsage(const std::string& type, const nlohmann::json& reply) {
        answerOnGateway("getVClassSurplus", reply);
        auto page = ui::ClassRegistry::shared().createController("ClassNetViewController");
        // The casts give other views of the one controller the registry made; they share its
        // ownership and do not copy it.
        const auto entry = std::dynamic_pointer_cast<ProfileScreenEntry>(page);
        // The ASSERT macros cannot be used here: they return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_TRUE(entry);
        entry->setType(type);
        auto usage = std::dynamic_pointer_cast<ClassNetViewController>(page);
        show(usage);
        EXPECT_TRUE(waitUntil([&] { return usage->usageView() != nullptr; }));
        return usage;
    }
};

TEST_F(ClassNetworkPagesTest, PercentagesAreRoundedToTenthsAndAZeroTotalReadsZero) {
    // One decimal is shown even for whole results, as in "25.0%", and 1/3 = 33.33...% is cut to
    // "33.3%". A total of 0 would mean dividing by zero, so it reads "0.0%" whatever was used.
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {123, 500, "24.6%"}, {50, 200, "25.0%"}, {0, 0, "0.0%"}, {7, 0, "0.0%"}, {1, 3, "33.3%"}, {500, 500, "100.0%"}};
    for (const auto& [used, total, shown] : cases) {
        EXPECT_EQ(ClassNetViewController::percentText(used, total), shown) << used << "/" << total;
    }
}

TEST_F(ClassNetworkPagesTest, ATeacherSeesTheOwnMinutesAndEachReplyReplacesTheDrawing) {
    storeUser("1");
    const auto usage = openUsage("1", {{"result", "1"}, {"totaltime", 500}, {"usedtime", 123}});
    const auto call = *servers.gateway.lastCall("getVClassSurplus");
    EXPECT_EQ(call.field("type"), "1");
    EXPECT_EQ(call.field("mos"), "3");
    EXPECT_EQ(call.field("tel"), "13800000000");
    EXPECT_EQ(usage->title(), "Lattice查询");
    EXPECT_TRUE(usage->requestSucceed());
    EXPECT_TRUE(driver.findByText("已使用123分钟，剩余377分钟"));
    EXPECT_TRUE(driver.findByText("24.6%"));
    const auto firstDrawing = usage->usageView();

    // This reply reports failure and names no total. The page draws it all the same, with the
    // percentage reckoned against 500: 30/500 is 6.0%.
    answerOnGateway("getVClassSurplus", {{"result", "0"}, {"usedtime", 30}});
    // Appearing again makes the page send its request again. The wait compares with the first
    // drawing because usageView is already set and would end a plain null check at once.
    usage->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return usage->usageView() != firstDrawing; }));
    // The old drawing has to leave the view tree; otherwise the earlier figures would still lie
    // beneath the new ones.
    EXPECT_FALSE(firstDrawing->superview());
    EXPECT_FALSE(usage->requestSucceed());
    EXPECT_TRUE(driver.findByText("已使用30分钟，剩余500分钟"));
    EXPECT_TRUE(driver.findByText("6.0%"));
    EXPECT_FALSE(driver.findByText("24.6%"));
}

TEST_F(ClassNetworkPagesTest, AParentSeesARowPerChild) {
    storeUser("3");
    // The first child's minutes arrive as strings and the second's as numbers, and the page must
    // read both. The first gives 200 - 50 = 150 left and 50/200 = 25.0%; the second has a total of
    // 0 and reads 0.0%.
    const auto usage = openUsage(
        "3", {{"result", "1"},
              {"totaltime", 200},
              {"usedtime", 0},
              {"childusedlist",
               {{{"childname", "小明"}, {"childschool", "一小"}, {"childless", "一班"}, {"usedtime", "50"}, {"totaltime", "200"}},
                {{"childname", "小红"}, {"childschool", "二小"}, {"childless", "三班"}, {"usedtime", 0}, {"totaltime", 0}}}}});
    ASSERT_EQ(usage->dataList().size(), 2u);
    EXPECT_TRUE(driver.findByText("每月免费200分钟"));
    EXPECT_TRUE(driver.findByText("已使用50分钟，剩余150分钟"));
    EXPECT_TRUE(driver.findByText("25.0%"));
    EXPECT_TRUE(driver.findByText("0.0%"));
}

TEST_F(ClassNetworkPagesTest, ConfirmingTheOfferOpensThePlanOnlyWhenTheServerAgrees) {
    storeUser("1");
    // The number is the server's answer and also the expected count of plan changes. The stored
    // flag is removed at the start of each round so that neither round sees the other's.
    for (const int result : {0, 1}) {
        SCOPED_TRACE(result);
        os::UserDefaults::standard()->removeObjectForKey("KEY_ISOPEN_LATTICE");
        int planChanges = 0;
        // Declared after the counter its callback refers to, so the token is destroyed first when
        // the round ends.
        auto token = os::NotificationCenter::defaultCenter().observe("LatticeChanged",
                                                                     [&](const os::Notification&) { ++planChanges; });
        servers.classSpace.onCommand("suredredge",
                                     [result](const ServerCall&) { return ServerReply::encrypted({{"result", result}}); });
        const auto offer = std::dynamic_pointer_cast<LatticeContentInfoViewController>(
            ui::ClassRegistry::shared().createController("LatticeContentInfoViewController"));
        ASSERT_TRUE(offer);
        show(offer);
        ASSERT_TRUE(offer->webView());
        const auto page = offer->webView()->request();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url, serverBaseUrl(ServerRole::ProvincialWeb) + "/quinta/dzxy/khd_dzxy_teacher.jsp");
        EXPECT_TRUE(page->url.starts_with("http://"));
        ASSERT_TRUE(driver.tapText("确定"));
        // Either answer closes the offer. The flag and the notification are read only after that,
        // since the page closes once the reply has been dealt with.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == loginScreen; }));
        const auto sent = servers.classSpace.lastCall("suredredge");
        ASSERT_TRUE(sent);
        EXPECT_FALSE(sent->hasSignature);
        // A refusal leaves the key unset instead of storing a "0"; value_or lets both outcomes be
        // compared as strings.
        EXPECT_EQ(os::UserDefaults::standard()->stringForKey("KEY_ISOPEN_LATTICE").value_or(""),
                  result == 1 ? "1" : "");
        EXPECT_EQ(planChanges, result);
    }
}

TEST_F(ClassNetworkPagesTest, TheNoticeIsTheRolesOwnAndAcknowledgedPerUser) {
    storeUser("1");
    const std::string teacherText = LatticeContentTipViewController::noticeText(true);
    const std::string parentText = LatticeContentTipViewController::noticeText(false);
    EXPECT_NE(teacherText.find("500"), std::string::npos);
    EXPECT_NE(parentText.find("200"), std::string::npos);
    EXPECT_NE(teacherText.find("十三、"), std::string::npos);
    EXPECT_NE(teacherText, parentText);

    const auto notice = ui::make<LatticeContentTipViewController>();
    show(notice);
    EXPECT_EQ(notice->textView()->text(), "\n\n" + teacherText);
    // Showing the notice is not enough to acknowledge it: the flag must still be up before the
    // tap.
    ASSERT_TRUE(LoginUserUtil::isShowLatticeTip());
    ASSERT_TRUE(driver.tapText("我知道了"));
    runPending();
    EXPECT_FALSE(LoginUserUtil::isShowLatticeTip());
    EXPECT_EQ(navigation->topViewController(), loginScreen);
    // The acknowledgement belongs to the user id, so another teacher on the same device still has
    // the notice to read.
    storeUser("1", {{"userId", "5002"}});
    EXPECT_TRUE(LoginUserUtil::isShowLatticeTip());
}

// No line of either notice starts with a full-width colon, comma, full stop or closing bracket, at the width
// of its box or near it.
TEST_F(ClassNetworkPagesTest, NoLineOfTheNoticeStartsWithAClosingMark) {
    const std::u32string closing = U"：，。、；！？）」』》";
    const ui::Font font = ui::Font::boldSystem(16);
    for (const bool forTeacher : {true, false}) {
        const std::string text = LatticeContentTipViewController::noticeText(forTeacher);
        // An empty text would have no lines to check, and the loops below would pass without
        // proving anything.
        ASSERT_FALSE(text.empty());
        // The page puts the same two line breaks before the text, so the layout here begins like
        // the one on screen.
        const ui::AttributedString notice("\n\n" + text);
        // Line breaks shift with the width, so a mark that is kept off a line start at 345 might
        // land there a point narrower. Trying each whole width from 300 covers the box with its
        // insets as well.
        for (double width = 300; width <= 345; ++width) {
            const auto layout = notice.layout(width, font);
            for (std::size_t line = 1; line < layout.lines.size(); ++line) {
                // For such a line firstGlyph equals the number of glyphs, and using it as an index
                // would read past the end.
                if (layout.lines[line].firstGlyph >= layout.glyphs.size()) {
                    continue;  // the empty line after a closing line end
                }
                const auto& first = layout.glyphs[layout.lines[line].firstGlyph];
                EXPECT_EQ(closing.find(first.character), std::u32string::npos)
                    << (forTeacher ? "teacher" : "parent") << " at " << width << ", line " << line;
            }
        }
    }
}

// The notice reads in lines 5 points apart and scrolls inside its rounded box: none of it shows outside
// the box, behind "我知道了", whether at its start or scrolled to its end.
TEST_F(ClassNetworkPagesTest, TheNoticeReadsSpacedOutInsideItsBox) {
    storeUser("1");
    const auto notice = ui::make<LatticeContentTipViewController>();
    show(notice);
    const auto& box = notice->textView();
    const auto& window = *driver.window();
    // Rendering covers the whole window, so the box's bounds are brought into window coordinates
    // before pixels are compared with them.
    const ui::Rect frame = box->convertRect(box->bounds(), &window);
    EXPECT_EQ(frame, (ui::Rect{15, 35, 345, 572}));
    const auto lines = box->attributedText().layout(0, box->font()).lines;
    ASSERT_GT(lines.size(), 4U);
    EXPECT_DOUBLE_EQ(lines[4].y - lines[3].y, ui::TextMetrics::lineHeight(ui::Font::boldSystem(16)) + 5);

    // Renders the window with and without the box. A pixel that differs was drawn by the box, and
    // it counts when its centre, hence the + 0.5, lies outside the frame. The box is shown again
    // afterwards so that the next call starts from the same state.
    const auto inkOutsideTheBox = [&] {
        const img::Bitmap shown = ui::render(*driver.window());
        box->setHidden(true);
        const img::Bitmap bare = ui::render(*driver.window());
        box->setHidden(false);
        int outside = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                outside += shown.at(x, y) != bare.at(x, y) && !frame.contains({x + 0.5, y + 0.5}) ? 1 : 0;
            }
        }
        return outside;
    };
    EXPECT_EQ(inkOutsideTheBox(), 0) << "at its start";
    // Text that fitted its box could never spill over, and the checks for ink outside would be
    // empty.
    ASSERT_GT(box->contentSize().height, frame.height()) << "the notice is longer than its box";
    // The furthest offset is the content's height less the visible height, which puts the last
    // line at the bottom edge, next to the button.
    box->setContentOffset({0, box->contentSize().height - box->bounds().height()});
    EXPECT_EQ(inkOutsideTheBox(), 0) << "scrolled to its end";
    const auto confirm = std::dynamic_pointer_cast<ui::Button>(driver.findByText("我知道了"));
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(unreadableCharacters(*confirm->titleLabel(), *driver.window()).empty());
}

}  // namespace
}  // namespace lumesca::test
