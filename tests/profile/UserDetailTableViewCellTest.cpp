/*
 * Checks how one reused profile cell fills itself as a display, picture or edit row, and how its
 * field, pickers and toolbar actions report to a delegate. The tests fill the same cell from a
 * model of a teacher with a single child and read its views back. A recording delegate turns each
 * callback into a short string in one log, so comparing the log checks the calls, their arguments
 * and their order together.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/os/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "profile/PersonalDetailModel.h"
#include "profile/UserDetailTableViewCell.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

// Writes down every report of the row, one line each.
class RecordingUserDetailDelegate : public UserDetailTableViewCellDelegate {
  public:
    // The field's text is read at the moment of the call, so a bare "date:" in the log means that
    // nothing had been written to the field yet.
    void cellDatePickViewActionForUserDetail_currentContent(ui::DatePicker&, ui::TextField& field) override {
        log.push_back("date:" + field.text());
    }
    void doneBarBtnActionUserDetailCellDelegate_currentContent(ui::Control&, ui::TextField& field) override {
        log.push_back("done:" + field.text());
    }
    void applyTeacherActionUserDetailCellDelegate(ui::Button& button) override {
        log.push_back("apply:" + button.title(ui::ControlState::Normal).value_or(""));
    }
    void numberOfComponentsInPickerViewForUserDetail(ui::PickerView&) override { log.push_back("components"); }
    void pickerViewForUserDetail_numberOfRowsInComponent(ui::PickerView&, int component) override {
        log.push_back("rows:" + std::to_string(component));
    }
    void pickerViewForUserDetail_widthForComponent(ui::PickerView&, int component) override {
        log.push_back("width:" + std::to_string(component));
    }
    void pickerViewForUserDetail_rowHeightForComponent(ui::PickerView&, int component) override {
        log.push_back("height:" + std::to_string(component));
    }
    // Only the row is logged here and in the selection callback; the component is dropped, as the
    // pickers in these tests use component 0 alone.
    void pickerViewForUserDetail_titleForRow_forComponent(ui::PickerView&, int row, int) override {
        log.push_back("title:" + std::to_string(row));
    }
    void pickerViewForUserDetail_didSelectRow_inComponent(ui::PickerView&, int row, int) override {
        log.push_back("select:" + std::to_string(row));
    }
    void textFieldDidBeginEditingForUserDetail_indexPath(ui::TextField&,
                                                         const std::optional<ui::IndexPath>& path) override {
        log.push_back("begin:" + pathText(path));
    }
    std::optional<bool> textFieldShouldReturnForUserDetail_indexPath(
        ui::TextField&, const std::optional<ui::IndexPath>& path) override {
        log.push_back("return:" + pathText(path));
        // Left empty, this stands for a delegate that gives no answer; a test sets it to true or
        // false to make the delegate decide.
        return returnAnswer;
    }
    void textFieldDidEndEditingForUserDetail_indexPath(ui::TextField&,
                                                       const std::optional<ui::IndexPath>& path) override {
        log.push_back("end:" + pathText(path));
    }

    // Section and row are joined by a dot, so {1, 2} becomes "1.2"; a missing path becomes "none"
    // rather than being dereferenced.
    static std::string pathText(const std::optional<ui::IndexPath>& path) {
        return path ? std::to_string(path->section) + "." + std::to_string(path->row) : "none";
    }

    std::vector<std::string> log;
    std::optional<bool> returnAnswer;
};

// A moment given as a GMT wall-clock reading.
os::Seconds gmtMoment(int year, unsigned month, unsigned day, int hour) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    // sys_days counts whole days from 1 January 1970, so the result is in seconds from that day.
    // For 2010-03-01 at 20 hours: 14669 * 86400 + 20 * 3600 = 1267473600.
    return static_cast<os::Seconds>(date.time_since_epoch().count()) * 86400.0 + hour * 3600.0;
}

class UserDetailTableViewCellTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Sex and user type arrive as codes: the tests below expect "2" to be shown as 女 and "1"
        // as 教师. There is exactly one student, so a row that asks for a second child has nothing
        // to show.
        model.encodeFromDictionary({{"accountID", "lumesca01"},
                                    {"email", "wang@school.test"},
                                    {"sex", "2"},
                                    {"phone", "13800000000"},
                                    {"name", "王老师"},
                                    {"usertype", "1"},
                                    {"useravatar", "http://files.test/avatar/1.png"},
                                    {"students",
                                     {{{"id", "9001"},
                                       {"name", "王小明"},
                                       {"picture", "http://files.test/child/9001.png"},
                                       {"studentExtend", {{"schoolName", "实验小学"}, {"gradename", "三年级"}}}}}}});
        cell->delegate = listener;
        // In a window, so that its field can take the keyboard.
        driver = std::make_unique<UiDriver>(root);
        cell->setFrame({0, 0, ui::Screen::main().width(), 45});
        root->view()->addSubview(cell);
    }
    void TearDown() override {
        // The birthday test changes the device's time zone. Resetting it here, and not at the end
        // of that test, also covers the case where an ASSERT ends the test early.
        os::Device::resetForTesting();
        UiFixture::TearDown();
    }

    static std::size_t separatorsIn(const ui::View& content) {
        std::size_t count = 0;
        for (const auto& view : content.subviews()) {
            // A separator is recognised by its height alone, so any other half-point view put
            // straight into the content would be counted too. The exact comparison works because
            // 0.5 has an exact binary form.
            count += view->frame().height() == 0.5 ? 1 : 0;
        }
        return count;
    }
    // The birthday row being edited.
    void editBirthday() {
        cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {1, 2}, {}, {});
        // A failed ASSERT leaves only this helper and the calling test runs on, so a caller that
        // depends on the focus has to check isEditing itself. Taking the focus also logs
        // "begin:1.2".
        ASSERT_EQ(cell->cellContentField()->inputView(), cell->cellDatePickView());
        ASSERT_TRUE(cell->cellContentField()->focus());
    }

    PersonalDetailModel model;
    std::shared_ptr<UserDetailTableViewCell> cell = ui::make<UserDetailTableViewCell>();
    std::shared_ptr<RecordingUserDetailDelegate> listener = std::make_shared<RecordingUserDetailDelegate>();
    std::shared_ptr<ui::ViewController> root = ui::make<ui::ViewController>();
    std::unique_ptr<UiDriver> driver;
};

// Rows 0 and 1 read the same on both pages; rows 2 and 3 are the ones that tell the two fills
// apart, because mail and sex change places. Both fills go to the same cell, so the second has to
// overwrite what the first one left.
TEST_F(UserDetailTableViewCellTest, OwnAndStrangerPagesOrderTheirRowsDifferently) {
    const std::tuple<int, const char*, const char*, const char*, const char*> rows[] = {
        {0, "手机号", "13800000000", "手机号", "13800000000"},
        {1, "帐号", "lumesca01", "帐号", "lumesca01"},
        {2, "邮箱", "wang@school.test", "性别", "女"},
        {3, "性别", "女", "邮箱", "wang@school.test"},
    };
    for (const auto& [row, ownLabel, ownValue, strangerLabel, strangerValue] : rows) {
        SCOPED_TRACE(row);
        cell->setUserDetailViewItem_currentIndexPath(model, {0, row});
        EXPECT_EQ(cell->cellName()->text(), ownLabel);
        EXPECT_EQ(cell->cellContent()->text(), ownValue);
        cell->setStrangerUserDetailViewItem_currentIndexPath(model, {0, row});
        EXPECT_EQ(cell->cellName()->text(), strangerLabel);
        EXPECT_EQ(cell->cellContent()->text(), strangerValue);
    }
}

// Each case fills a picture row and then refills the cell as a plain row. The next case therefore
// starts from a hidden picture and proves that the fill brings it back.
TEST_F(UserDetailTableViewCellTest, PictureRowsShowTheirPictureAndTextsAndAReusedPlainRowDropsThem) {
    struct Case {
        const char* name;
        std::function<void(UserDetailTableViewCell&, const PersonalDetailModel&)> fill;
        const char* label;
        const char* content;
        double contentSize;
        double side;
        // A whole number just under half the side, 38 for 77 and 24 for 50, which makes the
        // picture nearly round.
        double radius;
        const char* address;  // "" when the placeholder stays
    };
    // The child rows choose the child by section: section 1 gives the first student. Section 2
    // lies past the only student in the model and must give empty texts and the placeholder
    // instead of failing.
    const std::vector<Case> cases{
        {"avatar item",
         [](auto& row, const auto&) { row.setUserImageViewItem({{"cellName", "头像"}, {"content", "点击更换"}}); },
         "头像", "点击更换", 12, 77, 38, ""},
        {"own avatar", [](auto& row, const auto& user) { row.setUserImageViewItem_currentIndexPath(user, {0, 0}); },
         "王老师", "教师", 14, 77, 38, "http://files.test/avatar/1.png"},
        {"detail avatar",
         [](auto& row, const auto& user) { row.setUserDetailImageViewItem_currentIndexPath(user, {0, 0}); },
         "王老师", "教师", 12, 77, 38, "http://files.test/avatar/1.png"},
        {"first child",
         [](auto& row, const auto& user) { row.setAddChildrenUserImageViewItem_currentIndexPath(user, {1, 0}); },
         "王小明", "学生ID:9001", 14, 50, 24, "http://files.test/child/9001.png"},
        {"no such child",
         [](auto& row, const auto& user) { row.setAddChildrenUserImageViewItem_currentIndexPath(user, {2, 0}); },
         "", "", 14, 50, 24, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill(*cell, model);
        EXPECT_EQ(cell->cellName()->text(), c.label);
        EXPECT_EQ(cell->cellContent()->text(), c.content);
        EXPECT_EQ(cell->cellContent()->font().pointSize(), c.contentSize);
        const auto& picture = cell->userImage();
        EXPECT_FALSE(picture->isHidden());
        EXPECT_EQ(picture->superview(), cell->contentView());
        EXPECT_EQ(picture->frame().width(), c.side);
        EXPECT_EQ(picture->frame().height(), c.side);
        EXPECT_EQ(picture->cornerRadius(), c.radius);
        // A missing address is compared as empty text. The last case directly follows one with a
        // child's picture, so it also proves that the old address does not stay on the reused
        // cell.
        EXPECT_EQ(picture->imageURL() ? picture->imageURL()->absoluteString() : "", c.address);
        EXPECT_EQ(picture->placeholderImage()->name(), "defaultHeadImage");
        EXPECT_GE(cell->cellName()->frame().x(), picture->frame().maxX()) << "the texts sit beside the picture";

        cell->setUserDetailViewItem({{"cellName", "地区"}, {"content", "南城"}});
        EXPECT_TRUE(cell->userImage()->isHidden());
        EXPECT_EQ(cell->cellName()->text(), "地区");
        EXPECT_EQ(cell->cellContent()->font().pointSize(), 12);
        // The hidden picture's frame still serves as the ruler: the label started to the right of
        // it before, and now has to start left of its right edge, which shows that the texts moved
        // back.
        EXPECT_LT(cell->cellName()->frame().x(), cell->userImage()->frame().maxX());
    }
}

TEST_F(UserDetailTableViewCellTest, AParentsAvatarRowPlacesTheApplicationButtonWhichReportsItsPress) {
    cell->setUserImageViewItem_currentIndexPath(model, {0, 0});
    // An empty frame means that the fill for a teacher never placed the button.
    EXPECT_EQ(cell->applyTeacher()->frame(), ui::Rect{}) << "a teacher is offered nothing";

    // The type is changed directly on the model, so the second fill differs from the first in this
    // one value.
    model.userType = PersonalDetailModel::kParentWord;
    cell->setUserImageViewItem_currentIndexPath(model, {0, 0});
    const auto& button = cell->applyTeacher();
    EXPECT_EQ(button->superview(), nullptr) << "the page decides whether to show it";
    EXPECT_GT(button->frame().x(), ui::Screen::main().width() / 2);
    EXPECT_EQ(button->title(ui::ControlState::Normal), "申请教师");
    // The button has no superview and cannot be hit by a tap on the screen, so the event is sent
    // to it directly.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"apply:申请教师"}));
}

TEST_F(UserDetailTableViewCellTest, EditRowsFromAnItemAndForAChildToAdd) {
    cell->setEditUserViewItem({{"cellName", "学校"}, {"content", "实验小学"}});
    // For a row made from an item the value goes to the label, right-aligned, while the field is
    // visible but empty.
    EXPECT_EQ(cell->cellName()->text(), "学校");
    EXPECT_EQ(cell->cellContent()->text(), "实验小学");
    EXPECT_EQ(cell->cellContent()->textAlignment(), ui::TextAlignment::Right);
    EXPECT_FALSE(cell->cellContentField()->isHidden());
    EXPECT_EQ(cell->cellContentField()->text(), "");

    // The same cell is refilled, so the blank texts and the hidden field prove that nothing of the
    // school row above is left.
    cell->setAddChildrenUserDetailViewItem_currentIndexPath(model, {1, 1});
    EXPECT_EQ(cell->cellName()->text(), "");
    EXPECT_EQ(cell->cellContent()->text(), "");
    EXPECT_EQ(cell->cellContent()->font().pointSize(), 14);
    EXPECT_TRUE(cell->cellContentField()->isHidden());
}

// Each fill of a reused row used to add one more separator.
TEST_F(UserDetailTableViewCellTest, AReusedEditRowKeepsOneSeparatorAndShowsTheChildOfItsSection) {
    // Six fills go to one cell, alternating between two sections, so a fill that added a separator
    // without reusing the old one would raise the count.
    for (int fill = 0; fill < 3; ++fill) {
        cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {1, 0}, {}, {});
        cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {2, 0}, {}, {});
    }
    EXPECT_EQ(separatorsIn(*cell->contentView()), 1u);
    // In the edit rows the first child belongs to section 2, because section 1 holds the user's
    // own fields. The picture row for adding children counts differently: there section 1 already
    // is the first child.
    EXPECT_EQ(cell->cellName()->text(), "孩子");
    EXPECT_EQ(cell->cellContentField()->text(), "王小明");
    EXPECT_FALSE(cell->cellContentField()->isEnabled());

    cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {2, 1}, {}, {});
    EXPECT_EQ(cell->cellContent()->text(), "实验小学");
    EXPECT_EQ(cell->cellContent()->tag(), UserDetailTableViewCell::kSchoolLabelTag);
    cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {0, 0}, {}, {});
    EXPECT_EQ(cell->cellName()->text(), "绑定手机号");
    EXPECT_EQ(cell->cellContent()->text(), "13800000000");
    // The first section's row hides the separator instead of removing it, so the next fill can
    // show the same view again.
    EXPECT_TRUE(cell->separator()->isHidden());
}

TEST_F(UserDetailTableViewCellTest, DoneOnTheSexRowWritesThePickedWordAndThePickerAnswersItself) {
    // The two dictionaries work as a pair: the second names a list under "cellName", and the first
    // holds the words under that name. Here "sexList" leads to 男 and 女, in wheel order.
    cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(
        model, {1, 1}, {{"sexList", {"男", "女"}}}, {{"cellName", "sexList"}});
    const auto& picker = cell->cellPickView();
    EXPECT_EQ(cell->cellContentField()->tag(), UserDetailTableViewCell::kSexFieldTag);
    EXPECT_EQ(cell->cellContentField()->inputView(), picker);
    EXPECT_EQ(cell->cellContentField()->inputAccessoryView(), cell->textFieldToolBar());

    // The action takes the pressed control as an argument; a bare button is enough, since the
    // result depends on the field and the picker.
    ui::Button done;
    cell->doneBarBtnAction(done);
    EXPECT_EQ(cell->cellContentField()->text(), "男") << "an untouched wheel stands on its first row";

    // Drops what the fill and the first Done have logged, so that the comparison below covers only
    // the steps from here on.
    listener->log.clear();
    // The delegate's own methods return nothing, so the width, height and title have to come from
    // the row; the delegate merely hears of each question.
    EXPECT_EQ(picker->widthForComponent(0), ui::Screen::main().width());
    EXPECT_EQ(picker->rowHeightForComponent(0), 44);
    EXPECT_EQ(picker->titleForRow(1, 0), "女");
    ASSERT_TRUE(picker->spinTo(1, 0));
    cell->doneBarBtnAction(done);
    EXPECT_EQ(cell->cellContentField()->text(), "女");
    // "done:女" already carries the new word, so the row writes the field before it reports.
    EXPECT_EQ(listener->log,
              (std::vector<std::string>{"width:0", "height:0", "title:1", "select:1", "done:女"}));
}

TEST_F(UserDetailTableViewCellTest, DoneOnTheBirthdayRowWritesThePickedDayInGmt) {
    // Half past eight in the evening in GMT is already the next day in Shanghai.
    os::Device::current().setTimeZone("Asia/Shanghai");
    editBirthday();
    const auto& picker = cell->cellDatePickView();
    EXPECT_EQ(picker->timeZone(), "GMT");
    // 20:00 GMT on 1 March is 04:00 on 2 March in Shanghai, so formatting in the device's zone
    // would give 2010-03-02.
    picker->pick(gmtMoment(2010, 3, 1, 20));
    EXPECT_EQ(cell->cellContentField()->text(), "") << "a turn of the wheels writes nothing yet";
    ASSERT_TRUE(cell->cellContentField()->isEditing());
    ui::Button done;
    cell->doneBarBtnAction(done);
    EXPECT_EQ(cell->cellContentField()->text(), "2010-03-01");
    EXPECT_FALSE(cell->cellContentField()->isEditing());
    // The turn of the wheels is reported while the field is still empty. Done then ends the edit
    // first and reports last, when the date is already in the field.
    EXPECT_EQ(listener->log, (std::vector<std::string>{"begin:1.2", "date:", "end:1.2", "done:2010-03-01"}));

    // A day after today cannot be picked.
    picker->pick(now() + 3 * 86400);
    EXPECT_EQ(picker->date(), now());
}

TEST_F(UserDetailTableViewCellTest, CancelEndsTheEditUnchangedAndTheDelegateDecidesTheReturnKey) {
    editBirthday();
    // Gives the field a text that a wrong Cancel would replace with the picker's date.
    cell->cellContentField()->setText("2001-01-01");
    ui::Button cancel;
    cell->cancelBarBtnAction(cancel);
    EXPECT_FALSE(cell->cellContentField()->isEditing());
    EXPECT_EQ(cell->cellContentField()->text(), "2001-01-01");

    // Row 3 of the section is typed on the keyboard, which is why it has a return key to ask
    // about.
    cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {1, 3}, {}, {});
    EXPECT_EQ(cell->cellContentField()->returnKeyType(), ui::ReturnKeyType::Done);
    listener->log.clear();
    EXPECT_TRUE(cell->textFieldShouldReturn(*cell->cellContentField())) << "a delegate that does not answer";
    // A definite answer is passed through as it is; only a missing one turns into yes.
    listener->returnAnswer = false;
    EXPECT_FALSE(cell->textFieldShouldReturn(*cell->cellContentField()));
    EXPECT_EQ(listener->log, (std::vector<std::string>{"return:1.3", "return:1.3"}));
    // Without a delegate the row falls back to the same yes as for one that gives no answer.
    cell->delegate.reset();
    EXPECT_TRUE(cell->textFieldShouldReturn(*cell->cellContentField()));
}

}  // namespace
}  // namespace lumesca::test
