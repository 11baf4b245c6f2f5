/*
 * Supplies the change row for taking a course out of the shopping bag while the answer to that
 * request is still outstanding. The scene scripts the course query and the cart query, and both
 * replies turn on the fixture's serverTookIt(), so the two screens always draw on the same server
 * state. The removal goes through a cart of its own, apart from the one kept for checking. Each
 * screen listed pairs a step that opens it with a check that the course has left the bag.
 */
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

// The parent's course 10 is in her bag; she removes it from a cart opened over what shows and goes back
// before the answer came. The course's page and the cart show it out of the bag.
class CartRemovalScene : public ChangeScene {
  public:
    explicit CartRemovalScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("3");
        // The reply is built at each call, so a query before the server took the removal gets
        // inmybag 1 and mybag_num "1", and a later one gets 0 and "0".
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
            // After the removal the group 数学 is still sent, with an empty reslist, so the title
            // 课程10 is missing from the reply.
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
    }

    void sendAndLeave() override {
        // Taken before the cart is pushed, so the pop below returns to whatever was showing.
        const auto top = stage_.navigation->topViewController();
        const auto sender = openCart();
        const auto item =
            std::dynamic_pointer_cast<CartTableViewCell>(sender->tableView()->cellForRow({0, 0}));
        // A failed assertion returns here, before the null cell would be dereferenced.
        ASSERT_TRUE(item) << stage_.driver->dump();
        ASSERT_TRUE(stage_.driver->tap(item->btnButton()));
        ASSERT_TRUE(stage_.driver->tap(sender->btnDelete()));
        // The request must have gone out before the cart is left, or there would be no pending
        // answer to test.
        ASSERT_TRUE(stage_.waitForCalls("deleteNobuy", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"Course",
                 [this] {
                     course = KXCourseViewController::initWithResId(10);
                     stage_.push(course);
                     // Waits until the course shows as in the bag, so the check below sees a real
                     // change and not a page still loading.
                     EXPECT_TRUE(stage_.waitUntil([&] { return course->courseModel() && courseInBag(); }));
                     EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
                 },
                 [this] { return course->courseModel() && !courseInBag(); }},
                {"Cart", [this] { cart = openCart(); },
                 [this] { return stage_.driver->dump(cart->view()).find("课程10") == std::string::npos; }}};
    }

  private:
    using json = nlohmann::json;

    // Her cart, once it lists what is in her bag.
    std::shared_ptr<KXMyCartVC> openCart() {
        auto opened = ui::make<KXMyCartVC>();
        stage_.push(opened);
        EXPECT_TRUE(
            stage_.waitUntil([&] { return opened->btnPay() && stage_.callsOf("getNobuyList") >= 1; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        stage_.driver->runPending();
        return opened;
    }

    // Reads the button's selected state, so the check covers what the page displays, not just its
    // model.
    bool courseInBag() { return course->headerView()->bagButton()->isSelected(); }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<KXCourseViewController> course;
    std::shared_ptr<KXMyCartVC> cart;
};

}  // namespace

std::vector<ChangeRow> courseBagChangeRows() {
    return {
        {"CartRemoval", "deleteNobuy", {{"result", "1"}}, sceneOf<CartRemovalScene>(), {"Course", "Cart"}},
    };
}

}  // namespace lumesca::test
