/*
 * Checks the rows of the homework compose screen: where their views sit, how they look, what they
 * report when tapped and how they behave on a rebuild. A test gets a HomeworkTableViewCell, calls
 * one of its creat... builders to fill it, then reads the cell's public views. Layout tests use
 * cells that stand alone, while tests that tap or type first put the cell in the driver's window
 * through shownCell. Those cells share one ComposeCellsReports, which turns delegate calls into
 * strings the tap test can compare. Focus asked for by a builder comes after a delay, so those
 * tests advance the time before they type.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MessageDetailFixture.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homework/HomeworkTextView.h"
#include "media/PlayAudioButton.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Rectangles are compared as text, so a failed check prints all four numbers of both sides.
std::string composeCellsRectText(const ui::Rect& rect) {
    return fmt::format("({}, {}, {}, {})", rect.x(), rect.y(), rect.width(), rect.height());
}

// A missing image gets a name of its own, so a view without one fails the comparison with a
// readable message instead of dereferencing null.
std::string composeCellsImageName(const ui::ImagePtr& image) { return image ? image->name() : "<none>"; }

// The name a named image goes by (the platform drops a scale suffix and an extension).
std::string composeCellsNamed(const char* name) { return ui::Image::named(name)->name(); }

// Every report the cells send, in order, by operation name.
class ComposeCellsReports : public HomeworkTableViewCellDelegate {
  public:
    void addRecipientBtnActionDelegate(ui::Control&) override { reports.emplace_back("addRecipient"); }
    void selectSubjectBtnActionDelegate(ui::Control&) override { reports.emplace_back("selectSubject"); }
    // Reports the state the box has when the delegate is called. The tap test expects "on" from
    // the first tap on an unticked box, so the cell has to flip the selection before it reports.
    void issendselfDelegate(ui::Control& sender) override {
        reports.emplace_back(sender.isSelected() ? "sendSelf:on" : "sendSelf:off");
    }
    void deleteRecordVoiceBtnActionDelegate(ui::Control&) override { reports.emplace_back("deleteVoice"); }
    void saveModelBtnActionDelegate(ui::Control&) override { reports.emplace_back("saveModel"); }
    void timingCancelBtnDelegate(ui::Control&) override { reports.emplace_back("timingCancel"); }
    void viewHistoryBtnActionDelegate(ui::Control&) override { reports.emplace_back("viewHistory"); }

    // Grows in call order and is never emptied here. A test that wants the effect of a single
    // action clears it first.
    std::vector<std::string> reports;
};

// Fixture for the cell tests: adds the driver, a shared recorder, and helpers for shown cells and
// for records with voice attachments.
class ComposeCellsTest : public MessageDetailFixture {
  protected:
    // Passed to the voice builders and, for shown cells, to shownCell as well, so the cell's frame
    // agrees with the height its contents were laid out for.
    static constexpr double kVoiceRowHeight = 150;

    // A cell shown in the key window at `y`, reporting to `reports`.
    std::shared_ptr<HomeworkTableViewCell> shownCell(const char* identifier, double y, double height = 40) {
        // The cell comes back empty: the caller still has to run a builder. Rows shown together
        // need values of `y` that keep them apart, or one would lie over another's buttons.
        auto cell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, std::string(identifier));
        cell->setFrame({0, y, ui::Screen::main().width(), height});
        cell->setDelegate(reports);
        driver->window()->addSubview(cell);
        return cell;
    }

    // Makes one attachment per entry, with the duration kept as the text given. {"4", "9"} yields
    // /voice0.spx lasting "4" and /voice1.spx lasting "9", in that order; an empty vector yields
    // an empty attachment list.
    std::shared_ptr<MessageDetailHomeAndSchoolDTO> detailWithVoices(const std::vector<std::string>& seconds) const {
        // Made an array from the start: a default json value is null and would stay null when
        // there are no durations to push.
        auto list = json::array();
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            // Three pairs that each begin with a string, so nlohmann::json reads the braces as one
            // object and not as an array of arrays.
            list.push_back({{"attachmentType", "1"},
                            {"attachmentUrl", servers.downloads.url(fmt::format("/voice{}.spx", i))},
                            {"voiceTime", seconds[i]}});
        }
        auto record = std::make_shared<MessageDetailHomeAndSchoolDTO>();
        record->encodeFromDictionary({{"msgAttachment", list}});
        return record;
    }

    // shownCell reaches the window through `driver`, so the driver has to exist before a test body
    // runs. The base fixture is set up first.
    void SetUp() override {
        MessageDetailFixture::SetUp();
        driver.emplace();
    }

    // googletest builds a new fixture for each test, so the recorder starts empty every time. The
    // fixture's own reference keeps it alive while the cells report to it.
    std::shared_ptr<ComposeCellsReports> reports = std::make_shared<ComposeCellsReports>();
};

// Compares seven freshly built cells with a table of expected looks. The cells are in no window,
// so the frames must be right as soon as the builder returns.
TEST_F(ComposeCellsTest, EveryRowDrawsItsViewsWithTheirPlacesFontsColoursAndImages) {
    const auto recipients = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "recipientPersonCell");
    recipients->creatRecipientPersonCellItem_fromOfficeMessage(std::string("一班"), false);
    const auto subject = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "subjectCell");
    subject->creatSubjectCellItem(std::string("语文"));
    const auto content = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "homeworkContentCell");
    content->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(std::nullopt, false, false);
    const auto sendSelf = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "selfsendCellIdentifier");
    // The box's two pictures are read below by control state, Normal in the table and Selected
    // after it, not through the state the box happens to be in.
    sendSelf->creatSendCell(true);
    const auto voice = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    voice->creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(std::string("05-04 08:00"), "12",
                                                                         "/tmp/voice", kVoiceRowHeight);
    // Carries the same identifier as the cell above but comes out with another layout: the builder
    // called decides the arrangement, not the identifier.
    const auto office = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    office->creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
        std::string("05-04 08:00"), "12", "/tmp/voice", kVoiceRowHeight);
    const auto detail = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    detail->creatDetailVoiceCellItemNow_indexPath(detailWithVoices({"8"}));

    const ui::Color grey188 = ui::Color::rgb(188, 188, 188);
    const ui::Color hintGrey = ui::Color::hex("#A8A8A8");
    const ui::Font bold16 = ui::Font::boldSystem(16);
    using ui::Font;
    using Align = ui::TextAlignment;
    // One expected look. An empty optional or a null pointer means "not checked", not "expected to
    // have none". The columns must suit the view: a font needs a label or a button, an alignment a
    // label, an image a button or an image view, and a background a button, because the loop
    // dereferences the matching cast without testing it.
    struct Look {
        const char* what;
        std::shared_ptr<ui::View> view;
        ui::Rect frame;
        std::optional<ui::Font> font;      // a label's or a button title's
        std::optional<ui::Color> colour;   // a label's text, a button's title, else the background
        std::optional<Align> alignment;
        const char* image;                 // an image view's, or a button's image
        const char* background;            // a button's normal background image
    };
    // Frames are relative to each view's parent and assume a screen 375 points wide: the add
    // button ends at 305 + 70 = 375. Both voice rows end their save button at 359 (227 + 132 and
    // 259 + 100), and the office row's history button stops 10 points before it, at 149 + 100 =
    // 249. The timed tap area runs from 39 to 79, so it covers the time at 39 and the caption that
    // ends at 68 + 11 = 79.
    const Look looks[] = {
        {"recipients separator", recipients->line, {0, 39.5, 375, 0.5}, {}, grey188, {}, nullptr, nullptr},
        {"recipients caption", recipients->recipientName, {10, 5, 100, 30}, Font::system(16), ui::Color::black(),
         Align::Left, nullptr, nullptr},
        {"add recipients", recipients->addRecipientBtn, {305, 0, 70, 40}, {}, ui::Color::black(), {},
         "Add_Linkman_Image", nullptr},
        {"recipients names", recipients->recipientPersonsName, {110, 5, 205, 30}, Font::system(14),
         ui::Color::hex("#9F9F9F"), Align::Left, nullptr, nullptr},
        {"subject caption", subject->subjectType, {10, 0, 80, 40}, Font::system(16), ui::Color::hex("#3e3e3e"),
         Align::Left, nullptr, nullptr},
        {"subject button", subject->selectSubjectBtn, {100, 0, 275, 40}, {}, ui::Color::black(), {}, nullptr,
         nullptr},
        {"chosen subject", subject->selectedSubject, {275, 0, 60, 40}, Font::system(14), ui::Color::hex("#AAAAAA"),
         Align::Right, nullptr, nullptr},
        {"subject separator", subject->line, {0, 39.5, 375, 0.5}, {}, grey188, {}, nullptr, nullptr},
        {"subject arrow", subject->rightImage, {355, 11, 10, 18}, {}, {}, {}, "homework_send_select_person_image",
         nullptr},
        {"content panel", content->contentPanel, {0, 20, 375, 280}, {}, ui::Color::white(), {}, nullptr, nullptr},
        {"content text", content->homeworkContent, {0, 0, 375, 240}, {}, {}, {}, nullptr, nullptr},
        {"counter", content->remainLengthLabel, {0, 250, 365, 30}, Font::system(12), hintGrey, Align::Right,
         nullptr, nullptr},
        {"placeholder", content->subjectType, {10, 20, 150, 40}, Font::system(15), hintGrey, {}, nullptr, nullptr},
        {"copy-to-self caption", sendSelf->subjectType, {10, 0, 187.5, 40}, Font::system(16), ui::Color::black(),
         {}, nullptr, nullptr},
        {"copy-to-self box", sendSelf->selectSubjectBtn, {316.125, 8, 24, 24}, {}, {}, {}, nullptr,
         "login_unchecked@2x.png"},
        {"voice container", voice->voiceView, {15, 14.5, 140, 30}, {}, ui::Color::clear(), {}, nullptr, nullptr},
        {"voice bubble", voice->voiceBackgroundView, {0, 0, 140, 30}, {}, {}, {}, "Voice_BackgroundView_Long",
         nullptr},
        {"voice play", voice->playAudioBtn, {0, 0, 140, 30}, {}, {}, {}, nullptr, nullptr},
        {"voice delete", voice->selectSubjectBtn, {110, 5, 20, 20}, {}, {}, {}, "Voice_Cancel_Image", nullptr},
        {"voice caption", voice->subjectType, {20, 0, 40, 30}, Font::system(16), ui::Color::hex("#3e3e3e"), {},
         nullptr, nullptr},
        {"voice duration", voice->recipientName, {167, 23.5, 100, 12}, Font::system(16), ui::Color::black(), {},
         nullptr, nullptr},
        {"save as template", voice->saveModelBtn, {227, 96, 132, 44}, bold16, ui::Color::white(), {}, nullptr,
         "Voice_BackgroundView_Short"},
        {"timed caption", voice->recipientPersonsName, {227, 68, 132, 11}, Font::system(12), hintGrey,
         Align::Center, nullptr, nullptr},
        {"timed time", voice->selectedSubject, {227, 39, 132, 13}, Font::system(15), ui::Color::hex("#454545"),
         Align::Center, nullptr, nullptr},
        {"timed tap area", voice->timingCancelBtn, {227, 39, 132, 40}, {}, {}, {}, nullptr, nullptr},
        {"office save as template", office->saveModelBtn, {259, 96, 100, 30}, bold16, ui::Color::white(), {},
         nullptr, "Voice_BackgroundView_Short"},
        {"office history", office->viewHistoryBtn, {149, 96, 100, 30}, bold16, ui::Color::white(), {}, nullptr,
         "HisMsg_BackgroundView_Normal@2x"},
        {"office timed caption", office->recipientPersonsName, {259, 68, 100, 11}, {}, {}, {}, nullptr, nullptr},
        {"office timed time", office->selectedSubject, {259, 39, 100, 13}, {}, {}, {}, nullptr, nullptr},
        {"office timed tap area", office->timingCancelBtn, {259, 39, 100, 40}, {}, {}, {}, nullptr, nullptr},
        {"detail voice container", detail->voiceView, {20, 5, 140, 30}, {}, {}, {}, nullptr, nullptr},
        {"detail voice caption", detail->subjectType, {10, 0, 40, 30}, {}, {}, {}, nullptr, nullptr},
        {"detail voice duration", detail->recipientName, {180, 0, 100, 40}, {}, {}, {}, nullptr, nullptr},
    };
    for (const auto& look : looks) {
        // A fatal check, since the next lines dereference the view. `what` names the row of the
        // table in each failure message.
        ASSERT_TRUE(look.view) << look.what;
        EXPECT_EQ(composeCellsRectText(look.view->frame()), composeCellsRectText(look.frame)) << look.what;
        // At most one of these two casts is expected to succeed; for plain views and image views
        // both are null, and the branches below choose by that.
        const auto label = std::dynamic_pointer_cast<ui::Label>(look.view);
        const auto button = std::dynamic_pointer_cast<ui::Button>(look.view);
        if (look.font) {
            const auto& font = label ? label->font() : button->titleLabel()->font();
            EXPECT_TRUE(font == *look.font) << look.what << ": " << font.name() << " " << font.pointSize();
        }
        if (look.colour) {
            // What "colour" means depends on the view: text for a label, the normal title for a
            // button, the background for the rest. A plain view without a background counts as
            // black, so a separator that lost its grey fails here.
            const ui::Color colour = label    ? label->textColor()
                                     : button ? button->titleColor(ui::ControlState::Normal)
                                              : look.view->backgroundColor().value_or(ui::Color::black());
            EXPECT_EQ(colour.hexText(), look.colour->hexText()) << look.what;
        }
        if (look.alignment) {
            EXPECT_TRUE(label->textAlignment() == *look.alignment) << look.what;
        }
        if (look.image) {
            const auto image = button ? button->image(ui::ControlState::Normal)
                                      : std::dynamic_pointer_cast<ui::ImageView>(look.view)->image();
            // The expected name is looked up through the platform too, so a suffix such as
            // "@2x.png" is treated alike on both sides. The lookup is dereferenced, so an image
            // listed in the table must exist.
            EXPECT_EQ(composeCellsImageName(image), composeCellsNamed(look.image)) << look.what;
        }
        if (look.background) {
            EXPECT_EQ(composeCellsImageName(button->backgroundImage(ui::ControlState::Normal)),
                      composeCellsNamed(look.background))
                << look.what;
        }
    }
    // What the table's columns do not hold.
    EXPECT_EQ(recipients->recipientName->text(), "选择联系人:");
    EXPECT_TRUE(recipients->addRecipientBtn->imageEdgeInsets() == (ui::EdgeInsets{10, 40, 10, 10}));
    EXPECT_EQ(recipients->recipientPersonsName->numberOfLines(), 0);
    // The body is a text view, and the loop reads fonts from labels and buttons alone, so its font
    // is checked separately.
    EXPECT_EQ(content->homeworkContent->font().pointSize(), 18);
    EXPECT_TRUE(content->homeworkContent->returnKeyType() == ui::ReturnKeyType::Done);
    EXPECT_FALSE(content->homeworkContent->bounces());
    // The wording before anything is typed. Once the user types, the counter changes to another
    // sentence, which the typing test expects.
    EXPECT_EQ(content->remainLengthLabel->text(), "还能输入500个字");
    EXPECT_EQ(content->subjectType->text(), HomeworkTableViewCell::kContentPlaceholder);
    EXPECT_EQ(composeCellsImageName(sendSelf->selectSubjectBtn->backgroundImage(ui::ControlState::Selected)),
              composeCellsNamed("login_checked@2x.png"));
    EXPECT_EQ(composeCellsImageName(office->viewHistoryBtn->backgroundImage(ui::ControlState::Highlighted)),
              composeCellsNamed("HisMsg_BackgroundView_Click@2x"));
    EXPECT_EQ(voice->saveModelBtn->currentTitle(), "保存为模板");
    EXPECT_EQ(office->viewHistoryBtn->currentTitle(), "收发记录");
    // The builder receives the bare number as text and the label adds the unit: "12" becomes
    // "12s".
    EXPECT_EQ(voice->recipientName->text(), "12s");
    EXPECT_EQ(detail->recipientName->text(), "8s");
    EXPECT_EQ(voice->playAudioBtn->path(), "/tmp/voice");
}

// Covers the row's two heights: the fixed one for names that fit and the grown one for names that
// wrap.
TEST_F(ComposeCellsTest, TheRecipientsRowGrowsWithItsNamesAndShowsNothingForMissingNames) {
    const double width = ui::Screen::main().width();
    // Forty repeats give 400 Chinese characters plus commas. At 14 points that is roughly 5600
    // points of text against about 305 in a row, so it wraps many times.
    std::string longNames;
    for (int i = 0; i < 40; ++i) {
        longNames += "三年级二班王小明家长,";
    }
    // A null `shown` marks the case whose row has to grow; its heights are then compared with a
    // measurement instead of fixed numbers.
    struct Case {
        const char* what;
        std::optional<std::string> names;
        bool isOffice;
        const char* shown;
        const char* caption;
    };
    // Missing and empty names both have to show as an empty text. The office flag changes nothing
    // but the caption in these expectations.
    const Case cases[] = {
        {"missing", std::nullopt, false, "", "选择联系人:"},
        {"empty", std::string(), true, "", "选择收件人"},
        {"short", std::string("一班"), false, "一班", "选择联系人:"},
        {"long", longNames, false, nullptr, "选择联系人:"},
    };
    for (const auto& c : cases) {
        const auto cell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "recipientPersonCell");
        cell->creatRecipientPersonCellItem_fromOfficeMessage(c.names, c.isOffice);
        EXPECT_EQ(cell->recipientName->text(), c.caption) << c.what;
        const auto& names = cell->recipientPersonsName;
        // Measured with the names' font at the screen width less 70, which is 305 points on a 375
        // point screen. The result matters in the long case only.
        const double measured =
            ui::TextMetrics::measure(c.names.value_or(""), ui::Font::system(14), width - 70).height;
        if (c.shown) {
            EXPECT_EQ(names->text(), c.shown) << c.what;
            EXPECT_EQ(names->frame().height(), 30) << c.what;
            EXPECT_EQ(cell->line->frame().y(), 39.5) << c.what;
        } else {
            // Guards the case itself: had the names fitted in a 40 point row, the checks below
            // would say nothing about growth.
            ASSERT_GT(measured, 40) << "the long names must wrap past one row";
            EXPECT_EQ(names->text(), longNames);
            EXPECT_EQ(names->frame().height(), measured);
            EXPECT_EQ(cell->recipientName->frame().height(), measured);
            // The separator keeps the same distance from the names in both cases: 30 + 9.5 = 39.5
            // for a short row, and a measured height of 100 would put it at 109.5.
            EXPECT_EQ(cell->line->frame().y(), measured + 9.5);
        }
    }
}

// Builds the same cells three times before tapping. A builder that added its button action again
// on every call would report three times for one tap.
TEST_F(ComposeCellsTest, EachTapReportsOnceHoweverOftenTheRowWasRebuilt) {
    const auto recipients = shownCell("recipientPersonCell", 0);
    const auto subject = shownCell("subjectCell", 40);
    const auto sendSelf = shownCell("selfsendCellIdentifier", 80);
    const auto voice = shownCell("voiceCell", 120, kVoiceRowHeight);
    // Rows are stacked without overlap: this one starts at 120 + 150 = 270, directly below the
    // other voice row.
    const auto office = shownCell("voiceCell", 120 + kVoiceRowHeight, kVoiceRowHeight);
    for (int build = 0; build < 3; ++build) {
        recipients->creatRecipientPersonCellItem_fromOfficeMessage(std::string("一班"), false);
        subject->creatSubjectCellItem(std::string("语文"));
        sendSelf->creatSendCell(false);
        voice->creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(std::string("05-04 08:00"), "5",
                                                                             "/tmp/voice", kVoiceRowHeight);
        office->creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
            std::string("05-04 08:00"), "5", "/tmp/voice", kVoiceRowHeight);
    }
    struct Tap {
        std::shared_ptr<ui::Button> button;
        const char* report;
    };
    // Collected after the last build, so these are the buttons the cells hold now. Order matters
    // for the copy-to-self box: it was built unticked, so its first tap reports on and its second
    // off. The member selectSubjectBtn has a different job in each kind of row: choosing the
    // subject, ticking the box or deleting the recording.
    const Tap taps[] = {
        {recipients->addRecipientBtn, "addRecipient"},
        {subject->selectSubjectBtn, "selectSubject"},
        {sendSelf->selectSubjectBtn, "sendSelf:on"},
        {sendSelf->selectSubjectBtn, "sendSelf:off"},
        {voice->selectSubjectBtn, "deleteVoice"},
        {voice->saveModelBtn, "saveModel"},
        {voice->timingCancelBtn, "timingCancel"},
        {office->viewHistoryBtn, "viewHistory"},
        {office->saveModelBtn, "saveModel"},
    };
    for (const auto& tap : taps) {
        // Without this, reports of earlier taps would remain and the exact comparison would fail.
        // Comparing the whole list catches a missing, a doubled and a wrong report alike.
        reports->reports.clear();
        ASSERT_TRUE(driver->tap(tap.button)) << tap.report << "\n" << driver->dump();
        EXPECT_EQ(reports->reports, std::vector<std::string>{tap.report});
    }
}

// A notice longer than the body's box scrolls inside it: the counter under the box shows only its own grey
// text, never the notice's black letters.
TEST_F(ComposeCellsTest, ALongNoticeStaysInsideTheBodysBox) {
    // 300 points hold the whole content panel, which starts at 20 and is 280 high.
    const auto cell = shownCell("homeworkContentCell", 0, 300);
    cell->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(std::nullopt, false, true);
    // The builder asks for the keyboard with a delay. Typing has to wait until the body is first
    // responder, which the next check makes sure of.
    advance(0.1);
    const auto& text = cell->homeworkContent;
    ASSERT_TRUE(text->isFirstResponder());
    // 25 sentences of 21 characters make 525. At 18 points about 20 fit in a row, so the text
    // takes some 26 rows, far more than the 240 point box can show.
    std::string notice;
    for (int sentence = 0; sentence < 25; ++sentence) {
        notice += "请各位家长周五下午三点准时到校参加家长会。";
    }
    text->typeText(notice);
    ASSERT_GT(text->contentSize().height, text->bounds().height());

    // At scale 1 one pixel is one point, so the pixel rows can be compared directly with the
    // counter's position below.
    const auto drawn = ui::render(*cell, 1.0);
    // The label's own coordinates mean nothing in the picture, which is drawn from the cell's
    // origin, so its rectangle is converted to the cell first.
    const ui::Rect counter = cell->remainLengthLabel->convertRect(cell->remainLengthLabel->bounds(), cell.get());
    int inkUnderTheBox = 0;
    int inkInTheBox = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const auto pixel = drawn.at(x, y);
            // Counts dark, mostly opaque pixels. The counter's grey is #A8A8A8, or 168 in each
            // channel, well above the limit of 90, so its own text is not taken for the notice.
            // The alpha test leaves out transparent pixels, whose colour may read as black.
            if (pixel.a > 128 && pixel.r < 90 && pixel.g < 90 && pixel.b < 90) {
                // The counter's top edge divides the picture: rows from there down count as under
                // the box, everything above as inside it.
                ++(y >= static_cast<int>(counter.minY()) ? inkUnderTheBox : inkInTheBox);
            }
        }
    }
    // Without ink in the box the next check would prove nothing, as a blank picture has none under
    // the box either.
    EXPECT_GT(inkInTheBox, 0) << "the notice shows in its box";
    EXPECT_EQ(inkUnderTheBox, 0) << "nothing of it over the counter";
}

// Takes one cell through a whole editing session. The steps build on each other: later checks rely
// on the text, focus and counter left by earlier ones.
TEST_F(ComposeCellsTest, TheBodyKeepsWhatWasTypedCountsDownPastZeroAndNeverTakesAReturn) {
    const auto cell = shownCell("homeworkContentCell", 0, 300);
    cell->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(std::nullopt, false, true);
    const auto& text = cell->homeworkContent;
    const auto& placeholder = cell->subjectType;
    EXPECT_FALSE(text->isFirstResponder()) << "the keyboard comes a moment later";
    advance(0.1);
    ASSERT_TRUE(text->isFirstResponder());
    EXPECT_TRUE(placeholder->isHidden()) << "editing began";

    // Counting starts after editing has begun, so the single restore expected below has to come
    // from typing or from the return key.
    int restores = 0;
    const auto restoreToken = os::NotificationCenter::defaultCenter().observe(
        HomeworkTableViewCell::kRestoreNotification, [&restores](const os::Notification&) { ++restores; });
    // The limit of 500 is shown, not enforced: 500 - 520 = -20, and all 520 letters stay in the
    // body.
    text->typeText(std::string(520, 'a'));
    EXPECT_EQ(cell->remainLengthLabel->text(), "您可以输入-20个字");
    EXPECT_EQ(text->text().size(), 520u) << "the cell never cuts the text";
    // Return acts as "done": it ends editing and posts the restore notification, and no line break
    // enters the text.
    text->pressReturn();
    EXPECT_EQ(text->text().find('\n'), std::string::npos);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(restores, 1);

    // A reload with an empty text leaves the body alone. A reload with a text, further down,
    // replaces it.
    cell->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(std::string(), true, false);
    EXPECT_EQ(text->text().size(), 520u) << "a reload keeps what was typed";

    // Return took the focus away, so it is asked for again before the paste. The paste shows that
    // line breaks are refused as a key press, not as characters.
    ASSERT_TRUE(text->focus());
    text->setText("");
    text->paste("第一行\n第二行");
    EXPECT_EQ(text->text(), "第一行\n第二行") << "pasted line breaks stay";
    text->setText("");
    text->resignFirstResponder();
    EXPECT_FALSE(placeholder->isHidden()) << "an empty body shows the placeholder again";
    EXPECT_EQ(placeholder->text(), HomeworkTableViewCell::kContentPlaceholder);

    // Taken just before the template is applied, so the check compares with whatever the counter
    // shows at this point and needs no fixed number.
    const std::string counter = cell->remainLengthLabel->text();
    cell->creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(std::string("周五春游"), true, false);
    EXPECT_EQ(text->text(), "周五春游");
    EXPECT_EQ(placeholder->text(), "");
    EXPECT_EQ(cell->remainLengthLabel->text(), counter) << "a template leaves the counter until the next key";
    ASSERT_TRUE(text->focus());
    // The count goes by characters, not bytes: four from the template and one typed leave 500 - 5
    // = 495, although the five take 15 bytes in UTF-8.
    text->typeText("啊");
    EXPECT_EQ(cell->remainLengthLabel->text(), "您可以输入495个字");
}

// Runs both voice builders through the combinations of having a recording and having a send time,
// which must be shown or hidden independently.
TEST_F(ComposeCellsTest, TheRecordingAndTheTimedSendShowOnlyWhenThereIsOne) {
    struct Case {
        const char* duration;
        std::optional<std::string> timing;
        bool recording;
        bool timed;
    };
    // "0", an empty text and a negative number all count as no recording. A missing and an empty
    // time both count as not timed.
    const Case cases[] = {
        {"0", std::nullopt, false, false},
        {"", std::string(), false, false},
        {"-3", std::string("05-04 08:00"), false, true},
        {"7", std::nullopt, true, false},
        {"7", std::string("05-04 08:00"), true, true},
    };
    for (const bool isOffice : {false, true}) {
        for (const auto& c : cases) {
            const auto cell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
            // A rebuild with the other state first: each build sets the visibility again.
            for (const bool last : {false, true}) {
                // The first pass builds the opposite of the expected state, the second the case
                // itself. For "7" without a time, the cell is first built with "0" and "01-01
                // 09:00", so a view left hidden or a time left over would show up.
                const auto duration = last ? std::string(c.duration) : std::string(c.recording ? "0" : "9");
                const auto timing = last ? c.timing : (c.timed ? std::nullopt : std::optional<std::string>("01-01 09:00"));
                if (isOffice) {
                    cell->creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
                        timing, duration, "/tmp/voice", kVoiceRowHeight);
                } else {
                    cell->creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(timing, duration, "/tmp/voice",
                                                                                         kVoiceRowHeight);
                }
            }
            const auto what = fmt::format("office {} duration '{}' timing '{}'", isOffice, c.duration,
                                          c.timing.value_or("<none>"));
            EXPECT_EQ(!cell->voiceView->isHidden(), c.recording) << what;
            EXPECT_EQ(!cell->recipientName->isHidden(), c.recording) << what;
            EXPECT_EQ(!cell->recipientPersonsName->isHidden(), c.timed) << what;
            // An untimed row must also have its text cleared, or the "01-01 09:00" of the first
            // pass would still be there.
            EXPECT_EQ(cell->selectedSubject->text(), c.timed ? "05-04 08:00" : "") << what;
        }
    }
}

// Separates two kinds of absence: without a recording the cell gets no views, while a recording of
// zero seconds gets views that stay hidden.
TEST_F(ComposeCellsTest, TheDetailVoiceRowShowsTheFirstRecordingOnlyAndNothingWithoutOne) {
    const auto blank = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    // Taken before building, so the comparison below shows that neither an empty attachment list
    // nor a null record adds or replaces a view.
    const auto untouched = blank->contentView()->subviews();
    blank->creatDetailVoiceCellItemNow_indexPath(detailWithVoices({}));
    blank->creatDetailVoiceCellItemNow_indexPath(nullptr);
    EXPECT_EQ(blank->contentView()->subviews(), untouched);
    // The member stays null in this case, so code that uses it has to test it before asking
    // whether it is hidden.
    EXPECT_FALSE(blank->voiceView);

    const auto two = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    // Of the two durations the first in list order wins: "4s" is shown and the 9 is ignored.
    two->creatDetailVoiceCellItemNow_indexPath(detailWithVoices({"4", "9"}));
    EXPECT_EQ(two->recipientName->text(), "4s");
    EXPECT_FALSE(two->voiceView->isHidden());

    const auto silent = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
    silent->creatDetailVoiceCellItemNow_indexPath(detailWithVoices({"0"}));
    EXPECT_TRUE(silent->voiceView->isHidden());
    EXPECT_TRUE(silent->recipientName->isHidden());
}

}  // namespace
}  // namespace lumesca::test
