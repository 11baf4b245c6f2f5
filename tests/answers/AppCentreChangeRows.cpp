/*
 * Supplies two change rows, an order and an unsubscription of one app, both played by the same
 * scene. The scene also stands in for the server's data: its list and detail replies are built at
 * each request from whether the change has been taken. It walks from the list to the detail page,
 * sends the grant request and pops the pages it pushed. Screens opened later are judged by the
 * list's badge and the detail page's button.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "appcentre/APPAuthorizeViewController.h"
#include "appcentre/APPDetailViewController.h"
#include "appcentre/AppListCell.h"
#include "appcentre/AppListViewController.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The value chooses the starting state as well as the button: Order starts from an app not yet
// ordered, Unsubscribe from an ordered one.
enum class AppGrantChange { Order, Unsubscribe };

// The app list shows app 7001, a paid app ordered through the authorisation page; a row opens its detail
// page. An order is sent from the authorisation page over a detail page, an unsubscription from a detail
// page, and those pages are left; the list and the detail page show the app.
class AppGrantScene : public ChangeScene {
  public:
    AppGrantScene(ChangeAnswerFixture& stage, AppGrantChange change) : stage_(stage), change_(change) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // app() runs anew for each request, so one stub gives the old state before the change and
        // the new one after it. The lambda holds this, so the scene must live as long as the stage
        // may still ask it.
        stage_.answer("getAllApps", [this](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array({app()})}};
        });
        stage_.answer("getAppDetails", [this](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array({app()})}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto from = openDetail();
        ASSERT_TRUE(from);
        if (change_ == AppGrantChange::Order) {
            // Checking the label before the tap confirms that the starting state reached the page:
            // an order_mode of 2 has to show as an offer to order.
            ASSERT_EQ(from->okBtn()->accessibilityLabel(), "立即订购");
            ASSERT_TRUE(stage_.driver->tap(from->okBtn()));
            const auto authorisation =
                std::dynamic_pointer_cast<APPAuthorizeViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(authorisation);
            ASSERT_TRUE(stage_.driver->type(authorisation->codeTextField(), "00"));
            ASSERT_TRUE(stage_.driver->tap(authorisation->appauthorityButton()));
        } else {
            ASSERT_EQ(from->cancelBtn()->accessibilityLabel(), "退订");
            ASSERT_TRUE(stage_.driver->tap(from->cancelBtn()));
        }
        // Both branches end in a confirmation, so this tap is shared, and the request is expected
        // only after it.
        ASSERT_TRUE(stage_.driver->tapText("确定"));
        ASSERT_TRUE(stage_.waitForCalls("companyAppGrantNew", 1));
        // One pop removes the list, the detail page and, for an order, the authorisation page.
        stage_.navigation->popToViewController(top, false);
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        // Copied into both checks, because they run after screens() has returned and a reference
        // to this local would dangle.
        const bool ordered = change_ == AppGrantChange::Order;
        return {{"List", [this] { list_ = openList(); },
                 [this, ordered] {
                     const auto& shown = list_->dataList();
                     // The size is tested first, so front() is not called on an empty list.
                     return shown.size() == 1 && AppListCell::badgeImageName(*shown.front()) ==
                                                     std::string(ordered ? AppListCell::kOrderedBadge
                                                                         : AppListCell::kNotOrderedBadge);
                 }},
                {"Detail", [this] { detail_ = openDetail(); },
                 [this, ordered] {
                     return detail_->okBtn() &&
                            detail_->okBtn()->accessibilityLabel() == (ordered ? "进入" : "立即订购");
                 }}};
    }

  private:
    // App 7001 as the server holds it: ordered after an order it took, or until an unsubscription it took.
    json app() const {
        // An order starts with order_mode 2 and goes to 1 once the server took it; an
        // unsubscription starts with 1 and goes to 2. If the server did not take the change, the
        // starting value stays.
        const bool orderedBefore = change_ == AppGrantChange::Unsubscribe;
        const bool ordered = stage_.serverTookIt() ? !orderedBefore : orderedBefore;
        return json{{"id", 7001},          {"name", "口算达人"}, {"type", 1},
                    {"inapp_mode", 1},     {"source_id", 1},    {"serviceId", "S-9"},
                    {"order_mode", ordered ? 1 : 2}};
    }

    std::shared_ptr<AppListViewController> openList() {
        auto opened = ui::ClassRegistry::shared().create<AppListViewController>("AppListViewController");
        // The list starts with empty data, so the single row awaited below has to come from the
        // getAllApps reply.
        opened->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        stage_.push(opened);
        EXPECT_TRUE(stage_.waitUntil([&] { return opened->dataList().size() == 1; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    // The app's detail page, opened from a list's row.
    std::shared_ptr<APPDetailViewController> openDetail() {
        const auto from = openList();
        // openList() only records a failure when no row arrives and still returns the page, so the
        // list is tested again before row 0 is selected.
        if (from->dataList().empty()) {
            return nullptr;
        }
        from->didSelectRow(*from->tableView(), {0, 0});
        stage_.driver->runPending();
        auto opened =
            std::dynamic_pointer_cast<APPDetailViewController>(stage_.navigation->topViewController());
        EXPECT_TRUE(opened);
        if (opened) {
            // The button is missing until the detail page has been filled in, and sendAndLeave()
            // reads its label straight away.
            EXPECT_TRUE(stage_.waitUntil([&] { return opened->okBtn() != nullptr; }));
            EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
            stage_.driver->runPending();
        }
        return opened;
    }

    ChangeAnswerFixture& stage_;
    const AppGrantChange change_;
    std::shared_ptr<AppListViewController> list_;
    std::shared_ptr<APPDetailViewController> detail_;
};

}  // namespace

// Both rows wait on the same command, and the scene's argument tells them apart. Their answers
// differ in shape: the order reports success as result 1, the unsubscription as ret 0.
std::vector<ChangeRow> appCentreChangeRows() {
    return {
        {"AppOrder",
         "companyAppGrantNew",
         {{"result", "1"}, {"msg", "订购成功"}},
         sceneOf<AppGrantScene>(AppGrantChange::Order),
         {"List", "Detail"}},
        {"AppUnsubscribe",
         "companyAppGrantNew",
         {{"ret", "0"}, {"msg", "退订成功"}},
         sceneOf<AppGrantScene>(AppGrantChange::Unsubscribe),
         {"List", "Detail"}},
    };
}

}  // namespace lumesca::test
