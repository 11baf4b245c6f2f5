#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "courseshop/CartTableViewCell.h"
#include "courseshop/CourseHeaderView.h"
#include "courseshop/KXCourseViewController.h"
#include "courseshop/KXMyCartVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

class CartRemovalScene : public ChangeScene {
  public:
    explicit CartRemovalScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { removeFromCartAndGoBack(); }
    bool showsChange() override { return course->courseModel() && !courseInBag(); }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // The parent's course is in her bag; from its page she opens the cart, removes it, and goes back to the
    // course page before the answer came.
    void removeFromCartAndGoBack() {
        ChangeAnswerFixture::logInAs("3");
        stage_.answer("getCombo", [this](const ServerCall&) {
            return json{{"result", "1"},
                        {"id", "10"},
                        {"title", "课程10"},
                        {"author", "甲"},
                        {"due", "9.9"},
                        {"price", "12.9"},
                        {"isbuy", 0},
                        {"inmybag", stage_.serverTookIt() ? 0 : 1},
                        {"mybag_num", stage_.serverTookIt() ? "0" : "1"},
                        {"knowledges", json::array()},
                        {"yearsubjects", json::array({{{"id", 10}, {"year", "2016"}, {"current", true}}})}};
        });
        stage_.answer("getNobuyList", [this](const ServerCall&) {
            json items = json::array();
            if (!stage_.serverTookIt()) {
                items.push_back({{"id", "10"},
                                 {"title", "课程10"},
                                 {"author", "甲"},
                                 {"validity", "一年"},
                                 {"price", "12.9"},
                                 {"due", "9.9"},
                                 {"bought_number", 3},
                                 {"discountlist", json::array()}});
            }
            return json{{"result", "1"},
                        {"list", json::array({{{"reid", 1}, {"retitle", "数学"}, {"reslist", items}}})}};
        });
        course = KXCourseViewController::initWithResId(10);
        stage_.push(course);
        ASSERT_TRUE(stage_.waitUntil([&] { return course->courseModel() && courseInBag(); }));

        const auto cart = ui::make<KXMyCartVC>();
        stage_.push(cart);
        ASSERT_TRUE(stage_.waitUntil([&] { return cart->btnPay() && stage_.callsOf("getNobuyList") >= 1; }));
        stage_.driver->runPending();
        const auto item = std::dynamic_pointer_cast<CartTableViewCell>(cart->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(item) << stage_.driver->dump();
        ASSERT_TRUE(stage_.driver->tap(item->btnButton()));
        ASSERT_TRUE(stage_.driver->tap(cart->btnDelete()));
        ASSERT_TRUE(stage_.waitForCalls("deleteNobuy", 1));
        stage_.goBack();
    }

    bool courseInBag() { return course->headerView()->bagButton()->isSelected(); }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<KXCourseViewController> course;
};

}  // namespace

std::vector<ChangeRow> courseBagChangeRows() {
    return {
        {"CartRemoval", "deleteNobuy", {{"result", "1"}}, sceneOf<CartRemovalScene>()},
    };
}

}  // namespace lumesca::test
