/*
 * Opens the bundle and courseware pages on a scripted server and checks which reply ends up on
 * show, what is cached and which requests go out. Scripted replies echo the ids they were asked
 * for, so a title tells which request it answers. Gates hold chosen replies back to make them land
 * late, and the tests then wait for every reply before checking that nothing changed. Bag changes
 * and purchases are both announced by posting kCourseUpdate, which makes the page load again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "CourseShopFixture.h"
#include "courseshop/CourseCell.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseTextCell.h"
#include "courseshop/KXCourseFreeViewController.h"
#include "courseshop/KXMutiViewController.h"
#include "courseshop/KXWebViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// A package variant: its sub-package and subject in the title, two sub-packages and three subjects.
nlohmann::json packageVariant(const std::string& subCombo, const std::string& subject) {
    // The title carries both arguments: "5" and "33" give 套装5/33, and two empty strings give 套装/.
    // Tests overwrite isbuy and presale in the returned object to get the other states.
    return {
        {"result", "1"},
        {"title", "套装" + subCombo + "/" + subject},
        {"due", "99"},
        {"price", "199"},
        {"isbuy", 0},
        {"presale", 0},
        {"author", "王"},
        {"knowledges",
         {{{"id", 1}, {"name", "第一章"}, {"isbuy", 0}, {"attachments", nlohmann::json::array()}}}},
        {"sub_combos", {{{"type", 5}, {"name", "基础"}}, {{"type", 6}, {"name", "提高"}}}},
        {"subjects",
         {{{"id", 31}, {"name", "数学"}}, {{"id", 32}, {"name", "语文"}}, {{"id", 33}, {"name", "英语"}}}}};
}

class BundleAndCoursewareTest : public test::CourseShopFixture {
  protected:
    // The id is fixed at 70 and set before the push, so the first request already carries it with
    // the type. It returns without waiting for the reply, so callers wait until courseModel is
    // set.
    std::shared_ptr<KXMutiViewController> openBundle(const std::string& type) {
        auto page = ui::make<KXMutiViewController>();
        page->initWithResId_type("70", type);
        push(page);
        return page;
    }
    // Gives one "sub-package/subject" text for each getCombo call, in order. A field that was not
    // sent shows as "?", so "/" means that both were sent and empty, as on the first load.
    std::vector<std::string> variantsAsked() const {
        std::vector<std::string> asked;
        for (const auto& call : calls("getCombo")) {
            asked.push_back(call.field("sub_combo_type").value_or("?") + "/" +
                            call.field("subject_id").value_or("?"));
        }
        return asked;
    }
};

TEST_F(BundleAndCoursewareTest, APackageCachesItsVariantsUntilABagChange) {
    answerWith("getCombo", [](const test::ServerCall& call) {
        return packageVariant(call.field("sub_combo_type").value_or(""),
                              call.field("subject_id").value_or(""));
    });
    const auto page = openBundle("4");
    ASSERT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
    EXPECT_EQ(calls("getCombo").at(0).field("type"), "4");
    EXPECT_EQ(calls("getCombo").at(0).field("id"), "70");
    EXPECT_EQ(page->subComboType(), "5") << "the first sub-package names the first variant";
    EXPECT_EQ(page->buyButton()->currentTitle(), "立即购买");

    // The second argument is an index into the subjects, not an id: index 2 is subject 33.
    page->kxTaozhuangSelectedCombo_subject("5", 2);
    ASSERT_TRUE(waitUntil([&] { return page->courseModel()->title == "套装5/33"; }));
    // The opening load was sent with empty fields, yet its reply is kept as sub-package 5, index
    // 0, which is why the title has no ids. There is no wait before the check, so only the cache
    // can supply it.
    page->kxTaozhuangSelectedCombo_subject("5", 0);
    EXPECT_EQ(page->courseModel()->title, "套装/") << "a cached variant shows at once";
    EXPECT_EQ(variantsAsked(), (std::vector<std::string>{"/", "5/33"}));

    // The reloaded variant may have the same title, so a new model object is the sign that the
    // reload has landed.
    const auto beforeReload = page->courseModel();
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    ASSERT_TRUE(waitUntil([&] { return page->courseModel() != beforeReload; }));
    const auto beforeVariant = page->courseModel();
    page->kxTaozhuangSelectedCombo_subject("5", 2);
    EXPECT_TRUE(waitUntil([&] { return page->courseModel() != beforeVariant; }))
        << "the bag change emptied the cache";
    // The four are the opening load, 5/33, the reload, and 5/33 again after the cache was emptied.
    EXPECT_EQ(calls("getCombo").size(), 4U);

    ASSERT_TRUE(driver->tap(page->buyButton()));
    driver->runPending();
    const auto order = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->title(), "购买");
    EXPECT_NE(order->url().find("/makeActPackOrder?"), std::string::npos) << order->url();
}

TEST_F(BundleAndCoursewareTest, ALateVariantReplyIsCachedButNotShown) {
    const auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getCombo", [gate](const test::ServerCall& call) {
        const std::string subject = call.field("subject_id").value_or("");
        auto reply =
            test::ServerReply::encrypted(packageVariant(call.field("sub_combo_type").value_or(""), subject));
        // Only subject 32 is held, so the opening load is answered at once.
        if (subject == "32") {
            reply.gate = gate;
        }
        return reply;
    });
    const auto page = openBundle("4");
    ASSERT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
    page->kxTaozhuangSelectedCombo_subject("5", 1);  // held at the server
    // The request must be at the server before the user goes back, or there would be no late reply
    // to test.
    ASSERT_TRUE(waitForCalls("getCombo", 2));
    page->kxTaozhuangSelectedCombo_subject("5", 0);  // back to the first, from the cache
    gate->open();
    // The cache is keyed by sub-package and then by the subject's index as text, so subject 32 is
    // found under "5" and "1".
    ASSERT_TRUE(waitUntil([&] { return page->taozhuangCaches().at("5").count("1") == 1; }));
    EXPECT_EQ(page->courseModel()->title, "套装/");
    page->kxTaozhuangSelectedCombo_subject("5", 1);
    EXPECT_EQ(page->courseModel()->title, "套装5/32");
    // Still two: choosing index 1 again was served from what the late reply had stored.
    EXPECT_EQ(calls("getCombo").size(), 2U);
}

TEST_F(BundleAndCoursewareTest, AnAnswerAskedBeforeThePurchaseAndLandingAfterItDoesNotOfferTheBuyAgain) {
    answer("getCombo", packageVariant("", ""));
    const auto page = openBundle("3");
    ASSERT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
    ASSERT_EQ(page->buyButton()->currentTitle(), "立即购买");
    const auto beforePurchase = std::make_shared<test::ReplyGate>();
    // The counter is shared with the handler and atomic, as the handler may be called from another
    // thread than the test's.
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getCombo", [beforePurchase, asked](const test::ServerCall&) {
        auto bundle = packageVariant("", "");
        // The opening load had its own answer, so counting starts with the reloads: the first
        // reads 0, says not bought and is held, and the second reads 1, says bought and leaves at
        // once.
        const bool first = (*asked)++ == 0;
        bundle["isbuy"] = first ? 0 : 1;
        auto reply = test::ServerReply::encrypted(bundle);
        if (first) {
            reply.gate = beforePurchase;
        }
        return reply;
    });
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);  // a bag change
    // The first reload has to be at the server before the second is posted, since the handler
    // tells them apart by order alone.
    ASSERT_TRUE(waitForCalls("getCombo", 2));
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);  // the purchase
    ASSERT_TRUE(waitUntil([&] { return page->buyButton()->currentTitle() == "已购买"; }));

    beforePurchase->open();
    // The unchanged button proves something only once the held "not bought" reply has really
    // landed.
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(page->buyButton()->currentTitle(), "已购买");
    EXPECT_FALSE(page->buyButton()->isEnabled());
}

TEST_F(BundleAndCoursewareTest, AComingBundleRefusesItsFilesAndABoughtOneCannotBeBought) {
    auto coming = packageVariant("", "");
    // With presale 2 the button reads 敬请期待 and is disabled, and opening a file shows the same
    // words instead of playing it.
    coming["presale"] = 2;
    coming["knowledges"][0]["attachments"] = {
        {{"id", 9}, {"name", "视频"}, {"file_type", -1}, {"file_path", "http://v/9"}}};
    answer("getCombo", coming);
    const auto page = openBundle("3");
    ASSERT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
    EXPECT_EQ(page->buyButton()->currentTitle(), "敬请期待");
    EXPECT_FALSE(page->buyButton()->isEnabled());
    // Calls the page's cell callback directly, with true for a video.
    page->courseCellWatchWithModel_isVideo(page->courseModel()->knowledges[0]->attachments[0], true);
    EXPECT_TRUE(waitForText("敬请期待"));
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(calls("getCombo").at(0).field("type"), "3");

    // Presale is still 2, so this shows that a purchase outranks it: the button says bought and
    // the same file now plays.
    coming["isbuy"] = 1;
    answer("getCombo", coming);
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    ASSERT_TRUE(waitUntil([&] { return page->courseModel()->isbuy == 1; }));
    EXPECT_EQ(page->buyButton()->currentTitle(), "已购买");
    EXPECT_FALSE(page->buyButton()->isEnabled());
    page->courseCellWatchWithModel_isVideo(page->courseModel()->knowledges[0]->attachments[0], true);
    ASSERT_EQ(plays.size(), 1U);
    EXPECT_EQ(plays[0].url, "http://v/9");
}

// ---- Courseware ----

nlohmann::json courseList(int count) {
    // Ids are ten times the 1-based position, so picker row 0 is course 10, row 2 is 30 and row 4
    // is 50. Starting from an explicit array keeps the list an array even for a count of 0.
    nlohmann::json resources = nlohmann::json::array();
    for (int index = 1; index <= count; ++index) {
        resources.push_back({{"res_id", std::to_string(index * 10)},
                             {"res_name", "课程" + std::to_string(index)},
                             {"subject", "math_art"}});
    }
    return {{"result", "1"}, {"resources", resources}};
}

// The 2016 entry carries the course's id and the 2017 entry has none, which makes 2017 the edition
// that cannot be loaded. The only chapter is bought and holds one document.
nlohmann::json coursewareEdition(const std::string& id) {
    return {{"result", "1"},
            {"id", id},
            {"title", "课程" + id},
            {"knowledges",
             {{{"id", 1},
               {"name", "第一章"},
               {"isbuy", 1},
               {"attachments",
                {{{"id", 5}, {"name", "讲义"}, {"file_type", 2}, {"file_path", "http://d/5.pdf"}}}}}}},
            {"yearsubjects", {{{"id", id}, {"year", "2016"}}, {{"year", "2017"}}}}};
}

// Deriving from the bundle fixture shares its helpers; the tests written for that fixture are not
// run again.
class CoursewareTest : public BundleAndCoursewareTest {
  protected:
    // The page loads its first course without being asked, so getCombo must be scripted before
    // this call. It scripts the course list itself and returns when the first course is on show.
    std::shared_ptr<KXCourseFreeViewController> openCourseware(int courses) {
        answer("getComboPager", courseList(courses));
        auto page = ui::make<KXCourseFreeViewController>();
        push(page);
        EXPECT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
        return page;
    }
};

TEST_F(CoursewareTest, TheFirstCourseLoadsByItselfAndThePickerOpensOnTheMiddleRow) {
    answerWith("getCombo",
               [](const test::ServerCall& call) { return coursewareEdition(call.field("id").value_or("")); });
    const auto page = openCourseware(5);
    EXPECT_EQ(page->title(), "课件下载");
    EXPECT_EQ(calls("getComboPager").at(0).field("type"), "1");
    const auto first = calls("getCombo").at(0);
    EXPECT_EQ(first.field("type"), "1");
    EXPECT_EQ(first.field("id"), "10");
    EXPECT_EQ(page->resId(), "10");

    page->courseButtonClicked();
    ASSERT_TRUE(page->sheet());
    // Row 0 is on show, but the picker opens on row 5 / 2 = 2, so confirming without a choice
    // loads course 30.
    EXPECT_EQ(page->sheet()->selectedRowInComponent(0), 2);
    page->actionDone();
    ASSERT_TRUE(waitUntil([&] { return page->resId() == "30"; }));

    page->courseButtonClicked();
    // Row 2 is now the course on show.
    page->sheet()->selectRow_inComponent_animated(2, 0, false);
    page->actionDone();
    // Moves time on and drains the replies, so that an unwanted request would have been counted.
    driver->advance(0.1);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(calls("getCombo").size(), 2U) << "confirming the course on show sends nothing";
}

TEST_F(CoursewareTest, AFailedCourseLoadKeepsTheCourseOnShowSoTheChoiceCanBeRetried) {
    answerWith("getCombo",
               [](const test::ServerCall& call) { return coursewareEdition(call.field("id").value_or("")); });
    const auto page = openCourseware(4);
    // Replaced only after course 10 has loaded, so just the next choice fails.
    answer("getCombo", {{"result", "0"}, {"desc", "加载失败"}});
    page->courseButtonClicked();
    EXPECT_EQ(page->sheet()->selectedRowInComponent(0), 2);
    page->actionDone();
    ASSERT_TRUE(waitForText("加载失败"));
    // The id changes only when a course has loaded. Had it become 30 already, the second try would
    // look like confirming the course on show and send nothing.
    EXPECT_EQ(page->resId(), "10");
    EXPECT_EQ(page->courseModel()->title, "课程10");

    answerWith("getCombo",
               [](const test::ServerCall& call) { return coursewareEdition(call.field("id").value_or("")); });
    // Four courses also open on row 4 / 2 = 2, so confirming at once asks for course 30 again.
    page->courseButtonClicked();
    page->actionDone();
    ASSERT_TRUE(waitUntil([&] { return page->resId() == "30"; }));
    // The three are course 10, the failed 30 and the repeated 30.
    EXPECT_EQ(calls("getCombo").size(), 3U);
}

TEST_F(CoursewareTest, ACourseAnsweredAfterTheUserChoseAnotherIsNotShown) {
    struct Case {
        const char* what;
        int chosenNext;  // the row chosen while course 30 is on its way
        const char* shown;
    };
    // Row 4 needs a request of its own, while row 0 is already on show and must still drop the
    // pending course 30.
    const Case cases[] = {{"another course", 4, "50"}, {"the course on show", 0, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto held = std::make_shared<test::ReplyGate>();
        servers.gateway.onCommand("getCombo", [held](const test::ServerCall& call) {
            const std::string id = call.field("id").value_or("");
            auto reply = test::ServerReply::encrypted(coursewareEdition(id));
            if (id == "30") {
                reply.gate = held;
            }
            return reply;
        });
        const auto page = openCourseware(5);
        // Goes through the picker as a user does: open, pick a row, confirm.
        const auto choose = [&page](int row) {
            page->courseButtonClicked();
            page->sheet()->selectRow_inComponent_animated(row, 0, false);
            page->actionDone();
        };
        choose(2);  // course 30: held at the server
        // Looks at the last call and not at a count, because calls add up over both cases.
        ASSERT_TRUE(waitUntil([&] { return servers.gateway.lastCall("getCombo")->field("id") == "30"; }));
        choose(c.chosenNext);
        // In the second case this holds at once, as course 10 never left the screen; the checks
        // after the gate opens are the ones that count there.
        ASSERT_TRUE(waitUntil([&] { return page->resId() == c.shown; }));

        held->open();
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(page->resId(), c.shown);
        EXPECT_EQ(page->courseModel()->title, std::string("课程") + c.shown);
        // The dropped load must not leave its spinner up, even when the new choice sent no
        // request.
        EXPECT_FALSE(ui::ProgressHUD::forView(page->view())) << "nothing is on its way any more";
        navigation->popViewController(false);
        driver->runPending();
    }
}

TEST_F(CoursewareTest, AnEditionWithoutIdShowsTheNoticeAndDownloadsReportSeven) {
    answerWith("getCombo",
               [](const test::ServerCall& call) { return coursewareEdition(call.field("id").value_or("")); });
    answer("statisticsData", {{"result", "1"}});
    // With a single course there is nothing to switch to, so the button gives a notice and no
    // picker.
    const auto page = openCourseware(1);
    page->courseButtonClicked();
    EXPECT_TRUE(waitForText("课程列表数目小于2，不需要切换。"));
    EXPECT_FALSE(page->sheet());

    page->yearButtonClicked();
    EXPECT_TRUE(page->yearButton()->isSelected());
    const auto sheets = ui::Alert::visibleAlerts();
    ASSERT_EQ(sheets.size(), 1U);
    EXPECT_EQ(sheets[0]->tag(), 1001);
    EXPECT_EQ(sheets[0]->title(), "选择年份");
    ASSERT_TRUE(sheets[0]->pressButton("2017"));
    driver->runPending();
    // The 2017 entry has no id, so the page turns empty by itself; the call count below stays at
    // the opening load.
    EXPECT_TRUE(page->isEmpty());
    // The rows are rebuilt by hand so that the notice cell exists when it is looked up.
    page->tableView()->reloadData();
    page->tableView()->layoutSubviews();
    const auto notice = std::dynamic_pointer_cast<CourseTextCell>(page->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(driver->findByText("即将上架，敬请期待！"));
    EXPECT_EQ(calls("getCombo").size(), 1U);

    // The model of the course loaded at first is still there behind the notice, so its document
    // can be opened; false marks it as not a video.
    page->courseCellWatchWithModel_isVideo(page->courseModel()->knowledges[0]->attachments[0], false);
    ASSERT_TRUE(waitForCalls("statisticsData", 1));
    EXPECT_EQ(calls("statisticsData")[0].field("type"), "7") << "a bought chapter's document reports 7 too";
}

}  // namespace
}  // namespace lumesca
