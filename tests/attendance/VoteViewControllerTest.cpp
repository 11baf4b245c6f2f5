#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "attendance/VoteViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

// The notice composer as far as the editor sees it: it keeps what it was handed.
class VoteOpenerStandIn : public VoteViewControllerDelegate {
  public:
    // The sender is cast without a check, so it must be a Button or null; null leaves an empty
    // title.
    void doneBtnActionVoteViewControllerDelegate_voteOptionArr_initialvoteOptionArr(
        ui::Control* sender, const nlohmann::json& voteOptionArr,
        const std::vector<std::string>& initialvoteOptionArr) override {
        ++calls;
        senderTitle = sender ? static_cast<ui::Button*>(sender)->currentTitle() : "";
        records = voteOptionArr;
        texts = initialvoteOptionArr;
    }

    int calls = 0;
    std::string senderTitle;
    nlohmann::json records;
    std::vector<std::string> texts;
};

class VoteViewControllerTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        composer = ui::make<ui::ViewController>();
        navigation = ui::make<ui::NavigationController>(composer);
        driver.setRoot(navigation);
    }

    // The root is taken away first, and the pending work this queues runs while the base fixture
    // is still up.
    void TearDown() override {
        driver.setRoot(nullptr);
        runPending();
        UiFixture::TearDown();
    }

    // Made by name, as the notice composer makes it, and pushed.
    std::shared_ptr<VoteViewController> openEditor(std::optional<std::vector<std::string>> texts = std::nullopt,
                                                   bool withOpener = true) {
        auto editor = std::dynamic_pointer_cast<VoteViewController>(
            ui::ClassRegistry::shared().createController("VoteViewController"));
        EXPECT_TRUE(editor);
        // The opener and the texts go in through the entry type, and before the push, so the
        // editor already has them when it comes on screen.
        auto* entry = static_cast<VoteViewControllerEntry*>(editor.get());
        if (withOpener) {
            entry->setDelegate(opener);
        }
        // With nullopt the setter is not called at all, which is how a new editor opens: it starts
        // with one empty row.
        if (texts) {
            entry->setVoteOptionsArr(*texts);
        }
        navigation->pushViewController(editor, false);
        runPending();
        return editor;
    }

    // Lays the window out first so that rows just added or removed have their cells. The result is
    // null when the cell is of another type, and the callers use it unchecked.
    std::shared_ptr<VoteTableViewCell> row(const VoteViewController& editor, int index) const {
        driver.window()->layoutIfNeeded();
        return std::dynamic_pointer_cast<VoteTableViewCell>(editor.voteTableView()->cellForRow({0, index}));
    }

    // A failed tap ends only this helper, as ASSERT does in a void function; the calling test goes
    // on.
    void pressDone() {
        ASSERT_TRUE(driver.tapText("完成"));
        runPending();
    }

    // The add button is recognised by its image name. Null means that no button with that image
    // was found, which the nine-row test uses to show that the button is gone.
    std::shared_ptr<ui::View> addButton() const {
        for (const auto& button : driver.findAll<ui::Button>()) {
            const auto image = button->currentImage();
            if (image && image->name() == "HomePage_ToolBar_AddSend_Normal") {
                return button;
            }
        }
        return nullptr;
    }

    UiDriver driver;
    std::shared_ptr<ui::ViewController> composer;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<VoteOpenerStandIn> opener = std::make_shared<VoteOpenerStandIn>();
};

// An empty texts list opens a new editor rather than setting an empty list.
struct VoteDoneCase {
    const char* name;
    std::vector<std::string> texts;
    const char* tip;  // null: handed back
};

TEST_F(VoteViewControllerTest, DoneChecksEachOptionInOrderAndHandsBackLetteredRecords) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // Blank checks ignore spaces but the length check counts them, in UTF-16 units: eight digits
    // and an emoji make 8 + 2 = 10 and fail, seven and an emoji make 9 and pass. The number of
    // options is looked at after the options themselves, so a new editor's single empty row gets
    // the tip about empty text.
    const VoteDoneCase cases[] = {
        {"a new editor's empty row", {}, "选项不能为空"},
        {"spaces only", {"苹果", "   "}, "选项不能为空"},
        {"the first failure wins", {"   ", "1234567890"}, "选项不能为空"},
        {"nine units pass", {"123456789", "香蕉"}, nullptr},
        {"ten units fail", {"1234567890", "香蕉"}, "选项内容不能超过9个字"},
        {"a leading space counts", {" 123456789", "香蕉"}, "选项内容不能超过9个字"},
        {"an emoji counts as two", {"12345678" + emoji, "香蕉"}, "选项内容不能超过9个字"},
        {"an emoji that fits", {"1234567" + emoji, "香蕉"}, nullptr},
        {"one option", {"苹果"}, "选项必须大于两项"},
        {"two options with spaces kept", {" 苹 果", "香蕉"}, nullptr},
    };
    for (const auto& done : cases) {
        // One opener serves the whole table, so its count and records are cleared before each
        // case.
        SCOPED_TRACE(done.name);
        *opener = VoteOpenerStandIn{};
        const auto editor = done.texts.empty() ? openEditor() : openEditor(done.texts);
        pressDone();
        if (done.tip) {
            EXPECT_TRUE(driver.findByText(done.tip)) << driver.dump();
            EXPECT_EQ(opener->calls, 0);
            EXPECT_EQ(navigation->topViewController(), editor);
            // A refused editor is still on the stack and has to go before the next case pushes its
            // own.
            navigation->popToRootViewController(false);
        } else {
            ASSERT_EQ(opener->calls, 1);
            EXPECT_EQ(opener->senderTitle, "完成");
            EXPECT_EQ(opener->texts, done.texts);
            ASSERT_EQ(opener->records.size(), done.texts.size());
            // The id follows the position: index 0 gives "A", index 1 gives "B".
            for (std::size_t i = 0; i < done.texts.size(); ++i) {
                EXPECT_EQ(opener->records[i], (nlohmann::json{{"content", done.texts[i]},
                                                               {"id", std::string(1, static_cast<char>('A' + i))}}));
            }
            EXPECT_EQ(navigation->topViewController(), composer);
        }
        // Several cases expect the same tip, and one still on screen from the case before would
        // satisfy the next search.
        advance(3);
    }
}

// No delegate is set here, so the outcome is read from the editor: its stored texts before 完成 and
// the pop after it.
TEST_F(VoteViewControllerTest, TypedOptionsAreHandedBackAndTheEditorClosesEvenWithoutAnOpener) {
    const auto editor = openEditor(std::nullopt, false);
    ASSERT_TRUE(driver.type(row(*editor, 0)->optionContent, "苹果"));
    advance(1);
    // While the keyboard shows, a touch anywhere only puts it away.
    EXPECT_FALSE(driver.tap(addButton()));
    // This button takes the touch while the keyboard is up and hides itself afterwards, so the
    // same tap on the add button gets through the second time.
    ASSERT_TRUE(driver.tap(editor->hiddenKeyboardBtn()));
    EXPECT_TRUE(editor->hiddenKeyboardBtn()->isHidden());
    ASSERT_TRUE(driver.tap(addButton()));
    ASSERT_TRUE(driver.type(row(*editor, 1)->optionContent, "香蕉"));
    // The return key ends the edit and stores the text.
    row(*editor, 1)->optionContent->pressReturn();
    EXPECT_EQ(editor->voteOptionsArr(), (std::vector<std::string>{"苹果", "香蕉"}));
    pressDone();
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(VoteViewControllerTest, DeletingReLettersTheRowsAndKeepsAnEditInProgressAtItsOwnRow) {
    const auto editor = openEditor(std::vector<std::string>{"苹果", "香蕉", "橘子"});
    // The cell is held on to because its delete button is needed later, after the third row has
    // taken the focus.
    const auto second = row(*editor, 1);
    ASSERT_TRUE(driver.swipe(second, ui::SwipeDirection::Left));
    EXPECT_FALSE(second->deleteOptionBtn->isHidden());
    // The third row is still being edited when the second goes: its text must stay with it.
    const auto third = row(*editor, 2);
    ASSERT_TRUE(third->optionContent->focus());
    third->optionContent->typeText("汁");
    // Called directly, since a touch during an edit would only put the keyboard away.
    editor->deleteOptionBtnActionDelegate(*second->deleteOptionBtn);
    runPending();
    // The edited text moves from index 2 to index 1 along with its row, and the row's label
    // follows it to "2".
    EXPECT_EQ(editor->voteOptionsArr(), (std::vector<std::string>{"苹果", "橘子汁"}));
    EXPECT_EQ(row(*editor, 1)->voteOptionNumberLabel->text(), "2");

    // A delete tag past the list does nothing.
    auto stray = ui::make<ui::Button>();
    // Two options are left, so 5 lies beyond the list.
    stray->setTag(5);
    editor->deleteOptionBtnActionDelegate(*stray);
    EXPECT_EQ(editor->voteOptionsArr().size(), 2u);

    pressDone();
    ASSERT_EQ(opener->calls, 1);
    EXPECT_EQ(opener->records[1], (nlohmann::json{{"content", "橘子汁"}, {"id", "B"}}));
}

// Opens with more options than fit, so that the limit is met at once, then deletes one to get
// below it.
TEST_F(VoteViewControllerTest, NineRowsAtMostAndTheAddButtonComesBackAfterADelete) {
    std::vector<std::string> eleven;
    for (int i = 1; i <= 11; ++i) {
        eleven.push_back(std::to_string(i));
    }
    const auto editor = openEditor(eleven);
    // The surplus is cut from the end: "1" to "9" stay, "10" and "11" are dropped.
    EXPECT_EQ(editor->voteOptionsArr(), std::vector<std::string>(eleven.begin(), eleven.begin() + 9));
    // Scrolls to the last row first; otherwise a missing add button could just mean that it is out
    // of view.
    editor->voteTableView()->scrollToRow({0, 8}, ui::TableViewScrollPosition::Bottom, false);
    runPending();
    EXPECT_EQ(addButton(), nullptr);
    EXPECT_TRUE(row(*editor, 8)->lineTwo->isHidden());
    ASSERT_TRUE(driver.swipe(row(*editor, 8), ui::SwipeDirection::Left));
    ASSERT_TRUE(driver.tap(row(*editor, 8)->deleteOptionBtn));
    runPending();
    // Eight rows remain, so the last one is now index 7.
    editor->voteTableView()->scrollToRow({0, 7}, ui::TableViewScrollPosition::Bottom, false);
    runPending();
    EXPECT_NE(addButton(), nullptr) << driver.dump();
    EXPECT_EQ(row(*editor, 0)->voteOptionNumberLabel->text(), "1");
    // The first row hides its lineOne, as the last of nine rows hides its lineTwo.
    EXPECT_TRUE(row(*editor, 0)->lineOne->isHidden());
}

}  // namespace
}  // namespace lumesca::test
