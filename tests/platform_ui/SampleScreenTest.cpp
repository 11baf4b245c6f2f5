/*
 * Drives a three-screen app through taps and typing and checks what each step leaves on screen.
 * The start screen pushes a list, a chosen row pushes a message form, and the form's send button
 * shows an alert whose confirmation stores the text and pops back to the list. The screens expose
 * a few members so that a test can compare its view of the app with theirs. Pushes and pops are
 * animated, so the tests advance the clock before they look at the next screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf16Text.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

// A small app made the way the real screens are made: a start screen with a button that pushes a list of
// classes; a class opens a message form with a text field, a send button and an alert.
namespace sample {

// The form is its own text field delegate and button target. Confirmed messages collect in sent,
// which the test can still read after the pop because it holds the form itself.
class MessageScreen : public ui::ViewController, public ui::TextFieldDelegate {
  public:
    explicit MessageScreen(std::string className) : className_(std::move(className)) {}

    void viewDidLoad() override {
        setTitle(className_);
        view()->setBackgroundColor(ui::Color::white());
        field = ui::make<ui::TextField>(ui::Rect{15, 80, 345, 36});
        field->setPlaceholder("请输入内容");
        field->setAccessibilityIdentifier("message");
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs(this)));
        auto send = ui::make<ui::Button>(ui::Rect{15, 130, 345, 44});
        send->setTitle("发送");
        send->addTarget(selfAs(this), &MessageScreen::sendTapped, ui::ControlEvent::TouchUpInside);
        view()->addSubview(field);
        view()->addSubview(send);
    }

    // At most 20 characters, as the message forms allow.
    bool shouldChangeCharacters(ui::TextField& input, ui::TextRange range, const std::string& text) override {
        // The length the text would have after the edit, in UTF-16 units: at 20, one more
        // character makes 21 and is refused, while replacing one selected character gives 20 - 1 +
        // 1 = 20 and is allowed.
        return ui::utf16::length(input.text()) - range.length + ui::utf16::length(text) <= 20;
    }

    // An empty field gets an alert with the cancel button alone, so its handler can neither store
    // nor pop. Otherwise the second button confirms.
    void sendTapped(ui::Control&) {
        view()->endEditing(true);
        const bool empty = field->text().empty();
        auto alert = ui::make<ui::AlertView>(
            "提示", empty ? "内容不能为空" : "确定发送给" + className_ + "吗?", "取消",
            empty ? std::vector<std::string>{} : std::vector<std::string>{"确定"});
        // The handler holds the form weakly, so an alert still waiting for its answer does not
        // keep the form alive; if the form has gone, the answer does nothing.
        std::weak_ptr<MessageScreen> weak = selfAs(this);
        alert->setHandler([weak](ui::Alert& shown, int index) {
            auto screen = weak.lock();
            if (screen && index != shown.cancelButtonIndex()) {
                // The text is read when the alert is answered, and before the pop.
                screen->sent.push_back(screen->field->text());
                screen->navigationController()->popViewController(true);
            }
        });
        alert->show();
    }

    std::shared_ptr<ui::TextField> field;
    std::vector<std::string> sent;

  private:
    std::string className_;
};

class ClassListScreen : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
  public:
    void viewDidLoad() override {
        setTitle("班级");
        table = ui::make<ui::TableView>(view()->bounds());
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
        table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
        view()->addSubview(table);
    }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(classes.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view, const ui::IndexPath& path) override {
        // There may be no cell to reuse yet, so one is made under the same identifier; with a
        // different one it would not be found again here.
        auto cell = view.dequeueReusableCell("CLASS");
        if (!cell) {
            cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "CLASS");
        }
        // Set on reused cells too, since those still hold the text of their former row.
        cell->textLabel()->setText(classes[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    // The row is deselected before the push, so the list has no selection when the person comes
    // back. The pushed form is kept in opened, where the test picks it up.
    void didSelectRow(ui::TableView& view, const ui::IndexPath& path) override {
        view.deselectRow(path, true);
        opened = ui::make<MessageScreen>(classes[static_cast<std::size_t>(path.row)]);
        navigationController()->pushViewController(opened, true);
    }

    std::vector<std::string> classes{"一年级1班", "一年级2班", "二年级1班"};
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<MessageScreen> opened;
};

class StartScreen : public ui::ViewController {
  public:
    void viewDidLoad() override {
        auto open = ui::make<ui::Button>(ui::Rect{100, 300, 175, 44});
        open->setTitle("选择班级");
        open->addTarget(selfAs(this), &StartScreen::openList, ui::ControlEvent::TouchUpInside);
        view()->addSubview(open);
    }
    // A new list is made for each tap, so nothing carries over from an earlier visit.
    void openList(ui::Control&) {
        navigationController()->pushViewController(ui::make<ClassListScreen>(), true);
    }
};

}  // namespace sample

namespace {

using SampleScreenTest = lumesca::test::UiFixture;

TEST_F(SampleScreenTest, APersonSendsAMessageToAClassEndToEnd) {
    auto navigation = ui::make<ui::NavigationController>(ui::make<sample::StartScreen>());
    lumesca::test::UiDriver driver(navigation);

    ASSERT_TRUE(driver.tapText("选择班级")) << driver.dump();
    // Lets the animated push finish before the top screen is examined.
    driver.advance(1);
    auto list = std::dynamic_pointer_cast<sample::ClassListScreen>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(driver.findAll<ui::TableViewCell>().size(), 3u);

    ASSERT_TRUE(driver.tapText("二年级1班")) << driver.dump();
    driver.advance(1);
    const auto form = list->opened;
    ASSERT_EQ(navigation->topViewController(), form);
    EXPECT_FALSE(list->table->indexPathForSelectedRow().has_value());

    // Sending nothing is refused with an alert that only closes.
    ASSERT_TRUE(driver.tapText("发送"));
    ASSERT_NE(driver.visibleAlert(), nullptr);
    EXPECT_EQ(driver.visibleAlert()->displayedText(), "提示\n内容不能为空");
    EXPECT_FALSE(driver.tapText("发送"));  // the alert covers the screen
    ASSERT_TRUE(driver.answerAlert("取消"));

    const auto field = driver.findByPath("message");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(driver.type(field, "明天上午九点开家长会，请各位家长准时参加，谢谢配合"));
    // The typed text has 25 characters and the limit cuts it after the 20th. Offered to the
    // delegate in one piece, it would have been refused whole and the field left empty.
    EXPECT_EQ(form->field->text(), "明天上午九点开家长会，请各位家长准时参加");
    ASSERT_TRUE(driver.tapText("发送"));
    EXPECT_NE(driver.findByText("提示\n确定发送给二年级1班吗?"), nullptr);
    ASSERT_TRUE(driver.answerAlert("确定"));
    EXPECT_EQ(form->sent, std::vector<std::string>{"明天上午九点开家长会，请各位家长准时参加"});
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), list);
    // The start screen and the list remain; the form was popped.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(SampleScreenTest, TheTreeDumpShowsWhatIsOnScreen) {
    auto navigation = ui::make<ui::NavigationController>(ui::make<sample::StartScreen>());
    lumesca::test::UiDriver driver(navigation);
    const std::string dump = driver.dump();
    EXPECT_NE(dump.find("Window (0, 0, 375, 667)"), std::string::npos) << dump;
    // The four leading spaces are part of the match, so a button printed with a smaller indent
    // fails here.
    EXPECT_NE(dump.find("    Button (100, 300, 175, 44) \"选择班级\""), std::string::npos) << dump;
    // The start screen makes no label itself, so this one comes from the parts that the library's
    // views are built of.
    EXPECT_NE(dump.find("Label"), std::string::npos);
}

}  // namespace
