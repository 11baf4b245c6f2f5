/*
 * Drives the chooser screen from opening to confirmation and checks the row texts, the mark, the
 * delegate call and the pop. A test calls open() first, because the chooser does not exist before
 * it. From then on the navigation controller, the window driver and the recording listener share
 * that chooser, so a tap can be followed from the table to the listener and the navigation stack.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ComponentFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "screens/ItemChooseViewController.h"
#include "support/UiDriver.h"
#include "widgets/ItemChooseCell.h"

namespace lumesca {
namespace {

class ChoiceListener : public ItemChooseDelegate {
  public:
    void itemIndexChoosed_value(const std::string& key, const std::string& value) override {
        choices.emplace_back(key, value);
    }
    std::vector<std::pair<std::string, std::string>> choices;
};

class ItemChooseViewControllerTest : public test::ComponentFixture {
  protected:
    void open(std::optional<std::string> name) {
        // The keys come back in numeric order, 1, 2, 10. The JSON object itself keeps them as
        // sorted strings, "1", "10", "2", so the expected rows need a numeric sort in the chooser.
        chooser_ = ui::make<ItemChooseViewController>(
            nlohmann::json{{"10", "其他"}, {"2", "妈妈"}, {"1", "爸爸"}}, "请选择称呼", std::move(name));
        chooser_->setDelegate(listener_);
        navigation_->pushViewController(chooser_, false);
        driver_->window()->layoutIfNeeded();
    }

    // Entries are sections here, with one row apiece. A missing cell or one of another type gives
    // an empty text, so the result keeps one element per section and a mismatch shows at its
    // position.
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (int section = 0; section < chooser_->tableList()->numberOfSections(); ++section) {
            const auto cell =
                std::dynamic_pointer_cast<ItemChooseCell>(chooser_->tableList()->cellForRow({section, 0}));
            texts.push_back(cell ? cell->labData()->text() : "");
        }
        return texts;
    }

    std::shared_ptr<ui::ViewController> home_ = ui::make<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation_ = ui::make<ui::NavigationController>(home_);
    std::unique_ptr<test::UiDriver> driver_ = std::make_unique<test::UiDriver>(navigation_);
    std::shared_ptr<ChoiceListener> listener_ = std::make_shared<ChoiceListener>();
    std::shared_ptr<ItemChooseViewController> chooser_;
};

TEST_F(ItemChooseViewControllerTest, EntriesAreListedByKeyWithTheNameBeforeThem) {
    open("小明");
    EXPECT_EQ(chooser_->title(), "请选择称呼");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"小明的爸爸", "小明的妈妈", "小明的其他"}));
    EXPECT_EQ(chooser_->rightButton()->currentTitle(), "确定");
}

TEST_F(ItemChooseViewControllerTest, WithoutANameRowsShowOnlyTheText) {
    open("");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"爸爸", "妈妈", "其他"}));
}

TEST_F(ItemChooseViewControllerTest, ConfirmingWithNothingMarkedShowsTheTitleAndStays) {
    open(std::nullopt);
    ASSERT_TRUE(driver_->tap(chooser_->rightButton()));
    EXPECT_TRUE(driver_->findByText("请选择称呼"));
    EXPECT_EQ(ui::ProgressHUD::allForView(chooser_->view()).size(), 1u);
    EXPECT_EQ(navigation_->topViewController(), chooser_);
    EXPECT_TRUE(listener_->choices.empty());
}

TEST_F(ItemChooseViewControllerTest, TheConfirmedChoiceGoesToTheDelegateAndTheScreenLeaves) {
    open(std::nullopt);
    ASSERT_TRUE(chooser_->tableList()->tapRow({1, 0}));
    // The index counts sections, so row {1, 0} gives 1.
    EXPECT_EQ(chooser_->nIndex(), 1);
    // A second tap replaces the first mark: the listener gets the entry of section 2, key "10",
    // and nothing for section 1.
    ASSERT_TRUE(chooser_->tableList()->tapRow({2, 0}));
    ASSERT_TRUE(driver_->tap(chooser_->rightButton()));
    EXPECT_EQ(listener_->choices, (std::vector<std::pair<std::string, std::string>>{{"10", "其他"}}));
    // The pop is on record right after the tap, but the top controller is compared after the clock
    // has moved on, when the animated pop has finished.
    EXPECT_EQ(navigation_->operations().back(),
              (ui::NavigationController::Operation{ui::NavigationController::Operation::Kind::Pop, true}));
    advance(1);
    EXPECT_EQ(navigation_->topViewController(), home_);
}

}  // namespace
}  // namespace lumesca
