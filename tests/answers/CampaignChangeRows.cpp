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

// The teacher's shake page asks for her phone number first ("iscode" 1); she types it and the code, sends
// the check, and goes back before the answer came. The page opened anew shows the shake view once the
// number is verified, and the phone check again otherwise.
class CampaignPhoneCheckScene : public ChangeScene {
  public:
    explicit CampaignPhoneCheckScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override {
        ChangeAnswerFixture::logInAs("1");
        ActivityDataModal::sharedInstance().saveActivityDetail({{"lottery_number", 3},
                                                                {"lottery_num", 3},
                                                                {"lottery_sdate", "2026-02-01"},
                                                                {"lottery_edate", "2026-02-28"},
                                                                {"starttime", 8},
                                                                {"endtime", 20},
                                                                {"iscode", 1},
                                                                {"isshare", 0}});
        std::weak_ptr<ui::ViewController> left;
        {
            const auto page = ui::make<MainHongbaoViewController>();
            stage_.push(page);
            const auto panel = page->chekPhoneNum();
            ASSERT_TRUE(panel && page->currentContent() == panel);
            ASSERT_TRUE(stage_.driver->type(panel->txtPhoneNum(), "13900000000"));
            ASSERT_TRUE(stage_.driver->type(panel->txtCheckCode(), "123456"));
            ASSERT_TRUE(stage_.driver->tap(panel->btnConfirm()));
            ASSERT_TRUE(stage_.waitForCalls("sendTelCode", 1));
            left = page;
            page->view()->endEditing(true);
        }
        stage_.goBack();
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(left.expired());
    }

    // The shake page opened anew: the shake view, not the phone check.
    bool showsChange() override {
        const auto page = ui::make<MainHongbaoViewController>();
        stage_.push(page);
        const bool shakes = page->currentContent() && page->currentContent() == page->yaoHongbao();
        stage_.goBack();
        return shakes;
    }

  private:
    ChangeAnswerFixture& stage_;
};

// The teacher's side menu over her tab root, the plan not open yet; the tab root pushes the class-network
// offer, she confirms it and skips the page before the answer came. Once the server opened the plan, the
// side menu lists the class-network row.
class LatticeOpeningScene : public ChangeScene {
  public:
    explicit LatticeOpeningScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override {
        ChangeAnswerFixture::logInAs("1");
        os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, "0");
        container_ = ui::ClassRegistry::shared().create<SideslipViewController>("SideslipViewController");
        ASSERT_TRUE(container_);
        container_->setMainViewController(ui::make<ui::ViewController>());
        stage_.push(container_);
        ASSERT_FALSE(showsChange());

        std::weak_ptr<ui::ViewController> left;
        {
            const auto offer = ui::make<LatticeContentInfoViewController>();
            left = offer;
            container_->mainControl()->pushViewController(offer, false);
        }
        stage_.driver->runPending();
        ASSERT_TRUE(stage_.driver->tapText("确定")) << stage_.driver->dump();
        ASSERT_TRUE(stage_.waitForCalls("suredredge", 1));
        ASSERT_TRUE(stage_.driver->tapText("跳过"));

        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(left.expired());
    }

    bool showsChange() override {
        for (const auto& row : container_->leftView()->m_arrSliderType()) {
            if (row.name == SideslipView::kClassNetworkRowName) {
                return true;
            }
        }
        return false;
    }

  private:
    ChangeAnswerFixture& stage_;
    std::shared_ptr<SideslipViewController> container_;
};

}  // namespace

std::vector<ChangeRow> campaignChangeRows() {
    return {
        {"CampaignPhoneCheck", "sendTelCode", {{"result", "1"}}, sceneOf<CampaignPhoneCheckScene>()},
        {"LatticeOpening", "suredredge", {{"result", 1}}, sceneOf<LatticeOpeningScene>()},
    };
}

}  // namespace lumesca::test
