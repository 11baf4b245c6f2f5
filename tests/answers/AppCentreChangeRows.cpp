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

enum class AppGrantChange { Order, Unsubscribe };

// The app list shows app 7001, a paid app ordered through the authorisation page; a row opens its detail
// page. An order is sent from the authorisation page over the detail page and that page is left; an
// unsubscription is sent from the detail page and the detail page is left for the list.
class AppGrantScene : public ChangeScene {
  public:
    AppGrantScene(ChangeAnswerFixture& stage, AppGrantChange change) : stage_(stage), change_(change) {}

    void sendAndLeave() override {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getAllApps", [this](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array({app()})}};
        });
        stage_.answer("getAppDetails", [this](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array({app()})}};
        });
        list_ = ui::ClassRegistry::shared().create<AppListViewController>("AppListViewController");
        list_->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        stage_.push(list_);
        ASSERT_TRUE(stage_.waitUntil([&] { return list_->dataList().size() == 1; }));
        list_->didSelectRow(*list_->tableView(), {0, 0});
        stage_.driver->runPending();
        detail_ = std::dynamic_pointer_cast<APPDetailViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(detail_);
        ASSERT_TRUE(stage_.waitUntil([&] { return detail_->okBtn() != nullptr; }));

        if (change_ == AppGrantChange::Order) {
            ASSERT_EQ(detail_->okBtn()->accessibilityLabel(), "立即订购");
            ASSERT_TRUE(stage_.driver->tap(detail_->okBtn()));
            const auto authorisation =
                std::dynamic_pointer_cast<APPAuthorizeViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(authorisation);
            ASSERT_TRUE(stage_.driver->type(authorisation->codeTextField(), "00"));
            ASSERT_TRUE(stage_.driver->tap(authorisation->appauthorityButton()));
        } else {
            ASSERT_EQ(detail_->cancelBtn()->accessibilityLabel(), "退订");
            ASSERT_TRUE(stage_.driver->tap(detail_->cancelBtn()));
        }
        ASSERT_TRUE(stage_.driver->tapText("确定"));
        ASSERT_TRUE(stage_.waitForCalls("companyAppGrantNew", 1));

        const std::weak_ptr<ui::ViewController> left = stage_.navigation->topViewController();
        if (change_ == AppGrantChange::Unsubscribe) {
            detail_.reset();
        }
        stage_.goBack();
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(left.expired());
        // The screen back on top asks again as it reappears, before the answer.
        ASSERT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
    }

    // The list's badge of the app, and the detail page's ordered buttons for an order.
    bool showsChange() override {
        const bool ordered = change_ == AppGrantChange::Order;
        const auto& shown = list_->dataList();
        if (shown.size() != 1 ||
            AppListCell::badgeImageName(*shown.front()) !=
                std::string(ordered ? AppListCell::kOrderedBadge : AppListCell::kNotOrderedBadge)) {
            return false;
        }
        return !ordered || detail_->okBtn()->accessibilityLabel() == "进入";
    }

  private:
    // App 7001 as the server holds it: ordered after an order it took, or until an unsubscription it took.
    json app() const {
        const bool orderedBefore = change_ == AppGrantChange::Unsubscribe;
        const bool ordered = stage_.serverTookIt() ? !orderedBefore : orderedBefore;
        return json{{"id", 7001},          {"name", "口算达人"}, {"type", 1},
                    {"inapp_mode", 1},     {"source_id", 1},    {"serviceId", "S-9"},
                    {"order_mode", ordered ? 1 : 2}};
    }

    ChangeAnswerFixture& stage_;
    const AppGrantChange change_;
    std::shared_ptr<AppListViewController> list_;
    std::shared_ptr<APPDetailViewController> detail_;
};

}  // namespace

std::vector<ChangeRow> appCentreChangeRows() {
    return {
        {"AppOrder",
         "companyAppGrantNew",
         {{"result", "1"}, {"msg", "订购成功"}},
         sceneOf<AppGrantScene>(AppGrantChange::Order)},
        {"AppUnsubscribe",
         "companyAppGrantNew",
         {{"ret", "0"}, {"msg", "退订成功"}},
         sceneOf<AppGrantScene>(AppGrantChange::Unsubscribe)},
    };
}

}  // namespace lumesca::test
