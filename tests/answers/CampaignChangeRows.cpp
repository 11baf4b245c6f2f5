#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/CheckPhoneNumView.h"
#include "campaigns/MainHongbaoViewController.h"
#include "campaigns/YaoHongBaoView.h"
#include "foundation/LoginKeys.h"
#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "profile/LatticeContentInfoViewController.h"

namespace lumesca::test {
namespace {

// The teacher's shake page asks for her phone number first ("iscode" 1); she types it and the code into the
// check of a shake page opened over what shows, sends it, and goes back before the answer came. The shake
// page shows the shake view once the number is verified, and the phone check otherwise.
class CampaignPhoneCheckScene : public ChangeScene {
  public:
    explicit CampaignPhoneCheckScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        ActivityDataModal::sharedInstance().saveActivityDetail({{"lottery_number", 3},
                                                                {"lottery_num", 3},
                                                                {"lottery_sdate", "2026-02-01"},
                                                                {"lottery_edate", "2026-02-28"},
                                                                {"starttime", 8},
                                                                {"endtime", 20},
                                                                {"iscode", 1},
                                                                {"isshare", 0}});
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        std::weak_ptr<ui::ViewController> left;
        {
            const auto sender = openPage();
            const auto panel = sender->chekPhoneNum();
            ASSERT_TRUE(panel && sender->currentContent() == panel);
            ASSERT_TRUE(stage_.driver->type(panel->txtPhoneNum(), "13900000000"));
            ASSERT_TRUE(stage_.driver->type(panel->txtCheckCode(), "123456"));
            ASSERT_TRUE(stage_.driver->tap(panel->btnConfirm()));
            ASSERT_TRUE(stage_.waitForCalls("sendTelCode", 1));
            left = sender;
            sender->view()->endEditing(true);
        }
        stage_.navigation->popToViewController(top, false);
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(left.expired());
    }

    std::vector<ShownScreen> screens() override {
        return {
            {"ShakePage", [this] { page_ = openPage(); },
             [this] { return page_->currentContent() && page_->currentContent() == page_->yaoHongbao(); }}};
    }

  private:
    std::shared_ptr<MainHongbaoViewController> openPage() {
        auto opened = ui::make<MainHongbaoViewController>();
        stage_.push(opened);
        return opened;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<MainHongbaoViewController> page_;
};

// The teacher's side menu over her tab root, the plan not open yet; the class-network offer is pushed over
// what shows, she confirms it and skips the page before the answer came. Once the server opened the plan,
// the side menu lists the class-network row.
class LatticeOpeningScene : public ChangeScene {
  public:
    explicit LatticeOpeningScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "0");
    }

    void sendAndLeave() override {
        std::weak_ptr<ui::ViewController> left;
        {
            const auto offer = ui::make<LatticeContentInfoViewController>();
            left = offer;
            stage_.push(offer);
        }
        ASSERT_TRUE(stage_.driver->tapText("确定")) << stage_.driver->dump();
        ASSERT_TRUE(stage_.waitForCalls("suredredge", 1));
        ASSERT_TRUE(stage_.driver->tapText("跳过"));
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(left.expired());
    }

    std::vector<ShownScreen> screens() override {
        return {{"SideMenu",
                 [this] {
                     container_ =
                         ui::ClassRegistry::shared().create<SideslipViewController>("SideslipViewController");
                     ASSERT_TRUE(container_);
                     container_->setMainViewController(ui::make<ui::ViewController>());
                     stage_.push(container_);
                 },
                 [this] {
                     for (const auto& row : container_->leftView()->m_arrSliderType()) {
                         if (row.name == SideslipView::kClassNetworkRowName) {
                             return true;
                         }
                     }
                     return false;
                 }}};
    }

  private:
    ChangeAnswerFixture& stage_;
    std::shared_ptr<SideslipViewController> container_;
};

}  // namespace

std::vector<ChangeRow> campaignChangeRows() {
    return {
        {"CampaignPhoneCheck",
         "sendTelCode",
         {{"result", "1"}},
         sceneOf<CampaignPhoneCheckScene>(),
         {"ShakePage"}},
        {"LatticeOpening", "suredredge", {{"result", 1}}, sceneOf<LatticeOpeningScene>(), {"SideMenu"}},
    };
}

}  // namespace lumesca::test
