/*
 * Checks the script reader first, line by line, then the finger that plays such lines against a
 * live screen. The fixture shows a screen with something for the commands to act on; runScript
 * feeds a finger its lines, moves the manual clock until the script ends, and collects status,
 * reports and hook calls in a Run. Tests compare that Run with the events the screen recorded, so
 * they see both what the script claimed and what was really touched. Screen, stack and clock last
 * through a test: what one run leaves behind, such as an open alert or a late label, the next one
 * meets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "GestureScreen.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenshotFolder.h"
#include "platform/ui/ScriptCommand.h"
#include "platform/ui/ScriptedFinger.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewFinder.h"
#include "platform/ui/Window.h"
#include "support/ScratchDirectory.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using Verb = ui::ScriptCommand::Verb;
using Target = ui::ScriptCommand::Target;

// Pins the grammar: how a line is split into verb, target, text and seconds, and which of those
// stay at their defaults.
TEST(ScriptCommandTest, ReadsEachVerbAndItsArgument) {
    // What a verb does not use is expected at its default: tag 0, seconds 0, no text.
    struct Case {
        const char* line;
        Verb verb;
        Target target;
        std::string text;
        int tag;
        double seconds;
        ui::SwipeDirection direction;
    };
    // Outer spaces go and inner ones stay, so "  tap   发 送  " names "发 送". Quotes keep outer
    // spaces and turn "#12" from a tag into plain text. A tag's text keeps its sign, "#12", while
    // a class name loses its @. A last number is taken as seconds by long-press and wait-for,
    // which is why waiting for the text 2016 needs quotes. The carriage return after quit stands
    // for a line with Windows endings.
    const Case cases[] = {
        {"tap 登录", Verb::Tap, Target::Text, "登录", 0, 0, ui::SwipeDirection::Left},
        {"  tap   发 送  ", Verb::Tap, Target::Text, "发 送", 0, 0, ui::SwipeDirection::Left},
        {"tap #12", Verb::Tap, Target::Tag, "#12", 12, 0, ui::SwipeDirection::Left},
        {"tap @TableViewCell", Verb::Tap, Target::ClassName, "TableViewCell", 0, 0, ui::SwipeDirection::Left},
        {"tap \"#12\"", Verb::Tap, Target::Text, "#12", 0, 0, ui::SwipeDirection::Left},
        {"type \" a b \"", Verb::Type, Target::Text, " a b ", 0, 0, ui::SwipeDirection::Left},
        {"focus 请输入密码", Verb::Focus, Target::Text, "请输入密码", 0, 0, ui::SwipeDirection::Left},
        {"clear 13800000001", Verb::Clear, Target::Text, "13800000001", 0, 0, ui::SwipeDirection::Left},
        {"clear #7", Verb::Clear, Target::Tag, "#7", 7, 0, ui::SwipeDirection::Left},
        {"clear @TextField", Verb::Clear, Target::ClassName, "TextField", 0, 0, ui::SwipeDirection::Left},
        {"swipe up", Verb::Swipe, Target::Text, "", 0, 0, ui::SwipeDirection::Up},
        {"swipe right 第一条 通知", Verb::Swipe, Target::Text, "第一条 通知", 0, 0,
         ui::SwipeDirection::Right},
        {"long-press 按住 说话 1.5", Verb::LongPress, Target::Text, "按住 说话", 0, 1.5,
         ui::SwipeDirection::Left},
        {"alert 确定", Verb::Alert, Target::Text, "确定", 0, 0, ui::SwipeDirection::Left},
        {"back", Verb::Back, Target::Text, "", 0, 0, ui::SwipeDirection::Left},
        {"wait 0.5", Verb::Wait, Target::Text, "", 0, 0.5, ui::SwipeDirection::Left},
        {"wait-for 首页", Verb::WaitFor, Target::Text, "首页", 0, ui::ScriptCommand::kDefaultWaitFor,
         ui::SwipeDirection::Left},
        {"wait-for 首页 30", Verb::WaitFor, Target::Text, "首页", 0, 30, ui::SwipeDirection::Left},
        {"wait-for \"2016\"", Verb::WaitFor, Target::Text, "2016", 0, ui::ScriptCommand::kDefaultWaitFor,
         ui::SwipeDirection::Left},
        {"wait-for \"2016\" 3", Verb::WaitFor, Target::Text, "2016", 0, 3, ui::SwipeDirection::Left},
        {"expect 发送成功", Verb::Expect, Target::Text, "发送成功", 0, 0, ui::SwipeDirection::Left},
        {"shake", Verb::Shake, Target::Text, "", 0, 0, ui::SwipeDirection::Left},
        {"screen", Verb::Screen, Target::Text, "", 0, 0, ui::SwipeDirection::Left},
        {"shot after-login", Verb::Shot, Target::Text, "after-login", 0, 0, ui::SwipeDirection::Left},
        {"quit\r", Verb::Quit, Target::Text, "", 0, 0, ui::SwipeDirection::Left},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.line);
        const auto read = ui::parseScriptLine(expected.line);
        // Stops here on a failed read, because the checks below dereference the command.
        ASSERT_TRUE(read.command) << read.error;
        EXPECT_EQ(read.command->verb, expected.verb);
        EXPECT_EQ(read.command->target, expected.target);
        EXPECT_EQ(read.command->text, expected.text);
        EXPECT_EQ(read.command->tag, expected.tag);
        EXPECT_DOUBLE_EQ(read.command->seconds, expected.seconds);
        // The table gives other verbs a direction as filler, so it is compared for swipes alone.
        if (expected.verb == Verb::Swipe) {
            EXPECT_EQ(read.command->direction, expected.direction);
        }
    }
}

TEST(ScriptCommandTest, BlankLinesAndCommentsSayNothingAndMistakesAreNamed) {
    // A blank line is a result of its own, neither a command nor an error, so a script may be
    // spaced out and commented. The # starts a comment here because it opens the line; after a
    // verb it marks a tag.
    for (const char* blank : {"", "   ", "# log in first", "\t# indented"}) {
        EXPECT_TRUE(ui::parseScriptLine(blank).isBlank()) << blank;
    }
    // The limits are shown from both sides: -1 and 601 fall just outside 0 to 600, and nan must be
    // refused although it compares false with both ends. An unquoted last word that should be a
    // number is reported, not added to the text, as with "forever". After a closing quote wait-for
    // accepts nothing but a number, so "soon" is an error.
    const struct {
        const char* line;
        const char* error;
    } mistakes[] = {
        {"tapp 登录", "\"tapp\" is not a command"},
        {"tap", "tap needs a text"},
        {"tap #", "\"#\" is not a tag: # is followed by a whole number"},
        {"tap #1x", "\"#1x\" is not a tag: # is followed by a whole number"},
        {"tap @", "@ is followed by a class name"},
        {"tap \"登录", "a quoted text needs its closing quote"},
        {"tap \"登录\" 注册", "tap takes one text; \"注册\" follows it"},
        {"clear", "clear needs a text"},
        {"back now", "back takes nothing after it"},
        {"swipe sideways", "swipe needs a direction: left, right, up or down"},
        {"wait", "wait needs a number of seconds from 0 to 600"},
        {"wait -1", "wait needs a number of seconds from 0 to 600"},
        {"wait 601", "wait needs a number of seconds from 0 to 600"},
        {"wait nan", "wait needs a number of seconds from 0 to 600"},
        {"long-press 按住说话", "long-press needs a number of seconds from 0 to 600 after its text"},
        {"long-press 按住 说话 forever", "long-press needs a number of seconds from 0 to 600 after its text"},
        {"wait-for \"首页\" soon", "wait-for needs a number of seconds from 0 to 600 after its text"},
        {"wait-for 首页 1e9", "wait-for needs a number of seconds from 0 to 600 after its text"},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.line);
        const auto read = ui::parseScriptLine(mistake.line);
        // A mistake gives the message and no command, so a caller cannot run a half-read line.
        EXPECT_FALSE(read.command);
        EXPECT_EQ(read.error, mistake.error);
    }
}

// The gesture screen with what the other commands need: a button, an input, a page strip, a button that
// asks through an alert and one whose answer comes later.
class FingerScreen : public lumesca::test::GestureScreen {
  public:
    // The base class builds its part first, so the views added here lie in front of it. The
    // buttons write to the events list they share with it, which lets a test check the order
    // across gestures, taps and alerts.
    void viewDidLoad() override {
        GestureScreen::viewDidLoad();
        view()->setBackgroundColor(ui::Color::white());
        auto send = ui::make<ui::Button>(ui::Rect{20, 210, 100, 40});
        send->setTitle("发送");
        // The tag gives the same button a second name, so "tap 发送" and "tap #7" must have the same
        // effect.
        send->setTag(7);
        send->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { events.push_back("send"); });
        view()->addSubview(send);

        name = ui::make<ui::TextField>(ui::Rect{20, 250, 200, 30});
        name->setPlaceholder("姓名");
        view()->addSubview(name);

        // Three pages of 200 in a strip 200 wide, so turning one page moves the offset from 0 to
        // 200. The strip also lies under the middle of the 375 x 667 screen, where a swipe that
        // names no text lands.
        pages = ui::make<ui::ScrollView>(ui::Rect{0, 290, 200, 100});
        pages->setContentSize({600, 100});
        pages->setPagingEnabled(true);
        view()->addSubview(pages);

        auto ask = ui::make<ui::Button>(ui::Rect{20, 400, 100, 40});
        ask->setTitle("删除");
        // The alert has a button with the same title as the one that opens it. The recorded event
        // is "alert 删除", which tells an answered alert from a tap on the screen's button.
        ask->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
            auto alert =
                ui::make<ui::AlertView>("提示", "确定删除吗?", "取消", std::vector<std::string>{"删除"});
            alert->setHandler([this](ui::Alert& shown, int index) {
                events.push_back("alert " + shown.buttonTitleAt(index));
            });
            alert->show();
        });
        view()->addSubview(ask);

        auto later = ui::make<ui::Button>(ui::Rect{20, 450, 100, 40});
        later->setTitle("稍后");
        later->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
            // The block waits on the loop for three seconds and may outlive the screen, so it
            // holds it weakly and does nothing once the screen has gone.
            os::dispatch_after(3, [weak = std::weak_ptr(selfAs(this))] {
                if (auto screen = weak.lock()) {
                    auto done = ui::make<ui::Label>(ui::Rect{20, 500, 100, 20});
                    done->setText("已发送");
                    screen->view()->addSubview(done);
                }
            });
        });
        view()->addSubview(later);

        auto unfold = ui::make<ui::Button>(ui::Rect{130, 450, 80, 40});
        unfold->setTitle("展开");
        // The label is added in the completion, so it shows two seconds after the tap. Unlike the
        // delayed answer above, this wait has something moving on the screen the whole time, which
        // the finger can notice without being told.
        unfold->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control& button) {
            ui::View::animate(
                2, [&button] { button.setAlpha(0.5); },
                [weak = std::weak_ptr(selfAs(this))](bool) {
                    if (auto screen = weak.lock()) {
                        auto done = ui::make<ui::Label>(ui::Rect{130, 500, 100, 20});
                        done->setText("已展开");
                        screen->view()->addSubview(done);
                    }
                });
        });
        view()->addSubview(unfold);
    }

    std::shared_ptr<ui::TextField> name;
    std::shared_ptr<ui::ScrollView> pages;
};

// Stands the finger's screen on a navigation stack above a home screen, so there is something to
// go back to, and offers the script runner. The members are shared pointers that tests use to add
// views and to read what happened.
class ScriptedFingerTest : public lumesca::test::UiFixture {
  protected:
    // The base fixture comes first, since the views and the driver are made in what it sets up.
    // The push is not animated, so the screen is on top at once and no test starts in the middle
    // of a transition.
    void SetUp() override {
        UiFixture::SetUp();
        home = ui::make<ui::ViewController>();
        home->setTitle("首页");
        screen = ui::make<FingerScreen>();
        stack = ui::make<ui::NavigationController>(home);
        driver = std::make_unique<lumesca::test::UiDriver>(stack);
        stack->pushViewController(screen, false);
    }
    // The driver goes before the base fixture takes its surroundings down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        driver.reset();
        UiFixture::TearDown();
    }

    // What a script did as seen through the hooks. The status stays -1 until the finished hook
    // delivers another, so -1 means that the script did not end.
    struct Run {
        int status = -1;
        std::vector<std::string> reports;
        int afterCommands = 0;
        std::vector<std::string> shots;
        int screens = 0;
    };

    // Runs the lines to their end on the manual clock, a tenth of a second a step; a script that never
    // ends stops the loop after a bounded number of steps and shows as status -1.
    Run runScript(const std::vector<std::string>& lines, bool strict = false) {
        // The short form for tests that care about strictness alone; other options keep their
        // defaults.
        return runScript(lines, ui::ScriptedFinger::Options{.strict = strict});
    }
    // The hooks write into run through references, so run is declared before the finger and
    // outlives it. Lines are added in one go and the input is closed before the loop first runs.
    Run runScript(const std::vector<std::string>& lines, ui::ScriptedFinger::Options options) {
        Run run;
        ui::ScriptedFinger::Hooks hooks;
        hooks.report = [&run](const std::string& message) { run.reports.push_back(message); };
        hooks.afterCommand = [&run] { ++run.afterCommands; };
        hooks.printScreen = [&run] { ++run.screens; };
        // The name is recorded and no picture is made. The empty optional counts as success: a
        // script with a shot line still ends with status 0 and no report.
        hooks.shot = [&run](const std::string& name) -> std::optional<std::string> {
            run.shots.push_back(name);
            return std::nullopt;
        };
        hooks.finished = [&run](int status) { run.status = status; };
        ui::ScriptedFinger finger(std::move(options), std::move(hooks));
        for (const auto& line : lines) {
            finger.addLine(line);
        }
        // Without this the finger would wait for more lines and the loop below would use up its
        // steps.
        finger.endOfInput();
        // Runs what is due now, before the clock moves. The steps that follow add up to at most
        // 10000 x 0.1 = 1000 seconds, longer than the 600 a single wait may ask for.
        runPending();
        for (int step = 0; step < 10000 && !finger.isFinished(); ++step) {
            advance(0.1);
        }
        return run;
    }

    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<FingerScreen> screen;
    std::shared_ptr<ui::NavigationController> stack;
    std::unique_ptr<lumesca::test::UiDriver> driver;
};

// Plays nearly the whole command set in one script. The order matters: the alert must be opened
// before it is answered, the delayed label waited for before it is expected, and the last line
// stands after quit to show that it is not run.
TEST_F(ScriptedFingerTest, EachCommandReachesTheScreenAsAPersonsFingerWould) {
    const auto run = runScript({
        "tap 发送",          "tap #7",   "focus 姓名",         "type 王老师", "swipe left 作业",
        "swipe left",       // the middle of the screen is the page strip
        "swipe down 作业",  // nothing swipes or scrolls there: the card follows the finger
        "long-press 作业 2", "tap 删除", "alert 删除",         "shake",       "screen",
        "shot 作业/../首页", "tap 稍后", "wait-for 已发送",    "expect 已发", "back",
        "expect 首页",       "quit",     "tap 这一行不会运行",
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    // The two sends come from the title and from the tag. The swipe with no text leaves no event
    // here; it shows in the page offset instead.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"send", "send", "swipe", "drag", "press", "release",
                                                        "alert 删除", "shake"}));
    EXPECT_EQ(screen->name->text(), "王老师");
    EXPECT_DOUBLE_EQ(screen->pages->contentOffset().x, 200);
    // The finger hands the name over as written, slashes and dots included. Turning it into a file
    // name is left to whoever takes the picture.
    EXPECT_EQ(run.shots, std::vector<std::string>{"作业/../首页"});
    EXPECT_EQ(run.screens, 1);
    // After back the home screen is on top, and "expect 首页" found its title. "expect 已发" passed on
    // part of the label "已发送", so a text need not be given whole.
    EXPECT_EQ(stack->topViewController(), home);
    // Every command but quit let the program look at the screen after it.
    EXPECT_EQ(run.afterCommands, 18);
}

TEST_F(ScriptedFingerTest, WaitsRunOnTheClockAndEveryWaitIsBounded) {
    {
        // Neither options nor hooks are given, so this also shows that a finger works with no
        // hooks set.
        ui::ScriptedFinger finger({}, {});
        finger.addLine("wait 2.5");
        finger.addLine("tap 发送");
        finger.endOfInput();
        runPending();
        // At 2.4 of the 2.5 seconds the tap must not have happened. The next second carries the
        // clock to 3.4, past the end of the wait.
        advance(2.4);
        EXPECT_TRUE(screen->events.empty());
        advance(1);
        EXPECT_EQ(screen->events, std::vector<std::string>{"send"});
    }

    // The label comes three seconds after the tap: a one second wait-for gives up, a default one sees it.
    const auto run = runScript({"tap 稍后", "wait-for 已发送 1", "wait-for 已发送"});
    // The script is not strict, so the third line still runs and finds the label. The early
    // failure decides the status all the same.
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.reports.size(), 1u);
    // The report names the line by its number and its words, then the text and the bound that ran
    // out. A list of what shows follows, so the start alone is compared.
    EXPECT_TRUE(run.reports[0].starts_with(
        "script line 2: wait-for 已发送 1: \"已发送\" did not show within 1 s; the screen shows:"))
        << run.reports[0];
    EXPECT_NE(driver->findByText("已发送"), nullptr);
}

TEST_F(ScriptedFingerTest, EachCommandWaitsUntilNothingMovesOrIsAwaitedAndNoLongerThanItsBound) {
    // "展开" shows its label when a two-second animation ends; "稍后" answers three seconds on, and while that
    // answer is awaited (a reply in flight, say) the screen says so. The next line sees either however long
    // it takes on the clock, unless it outlasts the longest settle.
    const struct {
        const char* button;
        const char* shown;
        bool awaited;
        double longestSettle;
        int status;
    } cases[] = {{"展开", "已展开", false, 1, 1},
                 {"展开", "已展开", false, 10, 0},
                 {"稍后", "已发送", true, 1, 1},
                 {"稍后", "已发送", true, 10, 0}};
    for (const auto& settle : cases) {
        SCOPED_TRACE(std::string(settle.button) + " " + std::to_string(settle.longestSettle));
        ui::ScriptedFinger::Options options{.longestSettle = settle.longestSettle};
        if (settle.awaited) {
            // True for as long as the label is absent, so the waiting ends when the answer shows
            // or when the bound runs out.
            options.awaiting = [this, shown = settle.shown] { return !driver->findByText(shown); };
        }
        const auto run = runScript({std::string("tap ") + settle.button, std::string("expect ") + settle.shown},
                                   std::move(options));
        EXPECT_EQ(run.status, settle.status);
        // In the short cases the label comes after the script has ended. Four seconds bring it
        // out, and it is then removed; otherwise the next case with the same text would find it at
        // once and pass for the wrong reason.
        advance(4);
        while (const auto label = driver->findByText(settle.shown)) {
            label->removeFromSuperview();
        }
    }
}

TEST_F(ScriptedFingerTest, AFailingTextOnScreenFailsTheLineAfterWhichItShowsOrTheWaitThatSeesIt) {
    const struct {
        std::vector<std::string> lines;
        std::string report;
    } cases[] = {
        {{"tap 展开", "tap 发送"}, "script line 1: tap 展开: the screen says \"已展开\""},
        {{"tap 稍后", "wait-for 不会出现 5"},
         "script line 2: wait-for 不会出现 5: the screen says \"已发送\""},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.report);
        const auto run = runScript(failing.lines, {.strict = true, .failingTexts = {"已展开", "已发送"}});
        EXPECT_EQ(run.status, 1);
        // Compared whole: this report ends with the failing text and does not list what else
        // shows.
        EXPECT_EQ(run.reports, std::vector<std::string>{failing.report});
        EXPECT_TRUE(screen->events.empty()) << "nothing ran after the failing line";
        // Time for anything still on its way to appear, so that the removal below leaves a clean
        // screen for the next case.
        advance(3);
        for (const char* shown : {"已展开", "已发送"}) {
            while (const auto view = driver->findByText(shown)) {
                view->removeFromSuperview();
            }
        }
    }
}

TEST_F(ScriptedFingerTest, AStrictScriptEndsAtTheFirstLineThatFindsNothingNamingItAndWhatShows) {
    const std::vector<std::string> lines{"# the card is there", "", "tap 发送", "tap 登录", "tap #7"};
    const auto strict = runScript(lines, true);
    EXPECT_EQ(strict.status, 1);
    ASSERT_EQ(strict.reports.size(), 1u);
    const std::string& report = strict.reports[0];
    EXPECT_TRUE(report.starts_with("script line 4: tap 登录: \"登录\" does not show; the screen shows:"))
        << report;
    // The list of what shows covers more than labels: a button's title and the placeholder of an
    // empty input are in it too.
    for (const char* shown : {"\"作业\"", "\"发送\"", "\"姓名\""}) {
        EXPECT_NE(report.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(screen->events, std::vector<std::string>{"send"});

    // Without --strict the run goes on, and still ends as a failure.
    screen->events.clear();
    const auto lenient = runScript(lines);
    EXPECT_EQ(lenient.status, 1);
    EXPECT_EQ(lenient.reports.size(), 1u);
    // The same lines without strictness: the failing fourth line is passed over and the tap on #7
    // runs, hence two sends and still one report.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"send", "send"}));
}

TEST_F(ScriptedFingerTest, WhatAPersonCouldNotDoIsReportedWithItsReason) {
    // A note on the screen, far from any button: nothing there answers a long press (a button held down
    // does: it is pressed when let go).
    auto note = ui::make<ui::Label>(ui::Rect{20, 600, 100, 20});
    note->setText("说明");
    screen->view()->addSubview(note);
    // Most of these lines name something that is there but cannot do what is asked: "发送" is a
    // button, so it can be neither focused nor cleared, and the card that takes a swipe left or
    // down elsewhere has no answer to one right. A word that is no command gets the same kind of
    // report as a command that fails.
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"frobnicate", "\"frobnicate\" is not a command"},
        {"tap @Switch", "a Switch does not show"},
        {"tap #99", "a view tagged 99 does not show"},
        {"type 你好", "no input has the focus (focus one first)"},
        {"focus 发送", "no input shows \"发送\""},
        {"clear 发送", "\"发送\" is in no input"},
        {"clear 登录成功", "\"登录成功\" does not show"},
        {"swipe right 作业", "nothing there moves that way"},
        {"long-press 说明 1", "\"说明\" does not answer a long press"},
        {"alert 确定", "no alert shows"},
        {"expect 登录成功", "\"登录成功\" does not show"},
    };
    for (const auto& mistake : cases) {
        SCOPED_TRACE(mistake.line);
        // A run for each line, so the line number stays 1 and one mistake cannot hide another.
        const auto run = runScript({mistake.line}, true);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_TRUE(
            run.reports[0].starts_with(fmt::format("script line 1: {}: {}", mistake.line, mistake.problem)))
            << run.reports[0];
    }
    // A refused line must leave the screen untouched; a long press on the note that hit something
    // nearby would show up here.
    EXPECT_TRUE(screen->events.empty());
}

// Keeps the first character of what it holds: a person's delete key stops there.
class ScriptedFingerFirstCharacterKeeper : public ui::TextFieldDelegate {
  public:
    bool shouldChangeCharacters(ui::TextField&, ui::TextRange range, const std::string&) override {
        // Counted before the decision, so refused presses are in the number too.
        ++edits;
        // Deleting a character passes its position: 2 and 1 are accepted for a text of three, and
        // 0, the first character, is refused.
        return range.location > 0;
    }
    int edits = 0;
};

TEST_F(ScriptedFingerTest, ClearEmptiesTheNamedInputKeyByKeyThroughItsDelegate) {
    // As the login screen keeps the last number in its account row.
    screen->name->setText("13800000001");
    screen->name->setTag(31);
    // Typing straight after clear shows two things: the old number is gone, and the emptied input
    // has the focus, since no focus line stands between them.
    auto run = runScript({"clear 13800000001", "type 13800000011"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    EXPECT_EQ(screen->name->text(), "13800000011");

    screen->name->setText("王老师");
    const auto keeper = std::make_shared<ScriptedFingerFirstCharacterKeeper>();
    // The same input named by its tag and then by its class, after the first script named it by
    // its text.
    for (const char* line : {"clear #31", "clear @TextField"}) {
        SCOPED_TRACE(line);
        screen->name->setText("王老师");
        run = runScript({line}, true);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(screen->name->text(), "");
    }

    screen->name->setText("王老师");
    // Set after the text is filled in, so the count covers the script's presses and nothing else.
    screen->name->setDelegate(keeper);
    run = runScript({"clear 王老师"}, true);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(
        run.reports[0].starts_with("script line 1: clear 王老师: the input at \"王老师\" cannot be emptied"))
        << run.reports[0];
    // "王老师" becomes "王老", then "王", and the third press is refused. The finger has to notice that
    // the text no longer shrinks and give up, or it would press delete for ever.
    EXPECT_EQ(screen->name->text(), "王");
    EXPECT_EQ(keeper->edits, 3) << "one press a character, none past the one it keeps";
}

TEST_F(ScriptedFingerTest, ATextShownTwiceTapsTheViewThatAnswersATap) {
    // A screen's heading named like its button, and in front of it: a person taps the button.
    auto heading = ui::make<ui::Label>(ui::Rect{20, 160, 100, 40});
    heading->setText("发送");
    screen->view()->addSubview(heading);

    // The heading was added last and so is met first in a search from the front. It does not
    // answer a tap, and the finger must pass it over for the button behind.
    const auto run = runScript({"tap 发送"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    EXPECT_EQ(screen->events, std::vector<std::string>{"send"});
}

TEST_F(ScriptedFingerTest, CoveredViewsAndAnAlertsMissingButtonAreNotPressed) {
    auto run = runScript({"tap 删除", "alert 好的"}, true);
    ASSERT_EQ(run.reports.size(), 1u);
    // The message lists the alert's buttons in order with the cancel button first, so a wrong name
    // in a script can be put right from the report.
    EXPECT_EQ(run.reports[0],
              "script line 2: alert 好的: the alert has no button \"好的\"; its buttons: \"取消\" \"删除\"");
    // The alert is still up and covers the screen.
    run = runScript({"tap 发送"}, true);
    ASSERT_EQ(run.reports.size(), 1u);
    // The alert survives from the first run to the second because both use the same screen. The
    // text is still seen, so the report speaks of a cover and does not say that the text is
    // missing.
    EXPECT_TRUE(
        run.reports[0].starts_with("script line 1: tap 发送: \"发送\" shows, but something covers it"))
        << run.reports[0];
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(ScriptedFingerTest, ATapWaitsForACoverThatGoesByItselfButNotForOneThatStays) {
    // A tip over the button for a second, as a failure's tip lies over a screen: a person waits for it to go.
    auto tip = ui::make<ui::View>(ui::Rect{0, 190, 375, 80});
    tip->setBackgroundColor(ui::Color::white(0, 0.4));
    screen->view()->addSubview(tip);
    // One removal, a second from now on the same clock that the run advances. It has been used up
    // when the tip is put back below, so that time the tip stays.
    os::RunLoop::main().postAfter(1.0, [tip] { tip->removeFromSuperview(); });
    auto run = runScript({"tap 发送"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    EXPECT_EQ(screen->events, std::vector<std::string>{"send"});

    screen->view()->addSubview(tip);
    // The wait for a cover is cut to one second to keep the failing case short. The default has to
    // be longer than the second the tip took above.
    run = runScript({"tap 发送"}, ui::ScriptedFinger::Options{.strict = true, .longestCover = 1});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(
        run.reports[0].starts_with("script line 1: tap 发送: \"发送\" shows, but something covers it"))
        << run.reports[0];
    // Still the one send from the first run; the covered tap must not have got through.
    EXPECT_EQ(screen->events, std::vector<std::string>{"send"});
}

TEST_F(ScriptedFingerTest, WhatAnOpaqueViewCoversOrTheScreenLeavesOutIsNotSeen) {
    // A drawer behind the screen's opaque panel, a label pushed off the screen, and one under a veil a
    // person can see through.
    auto drawer = ui::make<ui::Label>(ui::Rect{20, 560, 100, 20});
    drawer->setText("抽屉");
    screen->view()->addSubview(drawer);
    auto panel = ui::make<ui::View>(ui::Rect{0, 540, 375, 60});
    panel->setBackgroundColor(ui::Color::white());
    screen->view()->addSubview(panel);
    // From x -300 to -200, entirely left of the screen.
    auto away = ui::make<ui::Label>(ui::Rect{-300, 100, 100, 20});
    away->setText("屏外");
    screen->view()->addSubview(away);
    auto veiled = ui::make<ui::Label>(ui::Rect{200, 100, 100, 20});
    veiled->setText("半透明下");
    screen->view()->addSubview(veiled);
    // This one also covers its label completely, but with a colour of alpha 0.4, so being covered
    // is not enough to be unseen: the cover must be opaque.
    auto veil = ui::make<ui::View>(ui::Rect{180, 90, 150, 40});
    veil->setBackgroundColor(ui::Color::white(0, 0.4));
    screen->view()->addSubview(veil);

    for (const char* unseen : {"抽屉", "屏外"}) {
        SCOPED_TRACE(unseen);
        const auto run = runScript({fmt::format("expect {}", unseen)}, true);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_TRUE(run.reports[0].starts_with(
            fmt::format("script line 1: expect {0}: \"{0}\" does not show", unseen)))
            << run.reports[0];
        // The search starts at the list of what shows, because the failed command and its text
        // stand before it and would match. Both hidden texts are looked for in both reports.
        EXPECT_EQ(run.reports[0].find("\"抽屉\"", run.reports[0].find("the screen shows")), std::string::npos)
            << run.reports[0];
        EXPECT_EQ(run.reports[0].find("\"屏外\"", run.reports[0].find("the screen shows")), std::string::npos)
            << run.reports[0];
    }
    EXPECT_EQ(runScript({"expect 半透明下", "expect 作业"}, true).status, 0);
    // The test driver still finds every shown view, covered or not.
    EXPECT_NE(driver->findByText("抽屉"), nullptr);
}

TEST_F(ScriptedFingerTest, CaptionsPlaceholdersAndHeldButtonsLeadTheFingerWhereAPersonsWouldGo) {
    // Makes a handler that records a given event. The handler keeps the bare pointer, so event
    // must outlive it, as the string literals used here do.
    const auto note = [this](const char* event) {
        return [this, event](ui::Control&) { screen->events.push_back(event); };
    };
    // An icon button with its caption under it, and a check box with its label beside it.
    auto picture = ui::make<ui::Button>(ui::Rect{200, 210, 60, 40});
    picture->addAction(ui::ControlEvent::TouchUpInside, note("picture"));
    screen->view()->addSubview(picture);
    auto caption = ui::make<ui::Label>(ui::Rect{200, 252, 60, 13});
    caption->setText("图片");
    screen->view()->addSubview(caption);
    // The label starts 10 points to the right of the box and is not part of it, so the name leads
    // sideways here, where the caption led upwards.
    auto box = ui::make<ui::Button>(ui::Rect{200, 300, 30, 30});
    box->addAction(ui::ControlEvent::TouchUpInside, note("all"));
    screen->view()->addSubview(box);
    auto boxLabel = ui::make<ui::Label>(ui::Rect{240, 300, 100, 30});
    boxLabel->setText("全部");
    screen->view()->addSubview(boxLabel);
    // An input whose placeholder is a label of the screen's own inside it.
    auto body = ui::make<ui::TextField>(ui::Rect{200, 340, 150, 40});
    auto placeholder = ui::make<ui::Label>(ui::Rect{5, 5, 140, 30});
    placeholder->setText("写点什么");
    body->addSubview(placeholder);
    screen->view()->addSubview(body);
    // A hold-to-talk button, and a second "发送" drawn over the screen's own, as a bar slid in over a list.
    auto talk = ui::make<ui::Button>(ui::Rect{200, 390, 100, 40});
    talk->setTitle("按住");
    talk->addAction(ui::ControlEvent::TouchDown, note("down"));
    talk->addAction(ui::ControlEvent::TouchUpInside, note("up"));
    screen->view()->addSubview(talk);
    auto barSend = ui::make<ui::Button>(ui::Rect{200, 440, 100, 40});
    barSend->setTitle("发送");
    barSend->addAction(ui::ControlEvent::TouchUpInside, note("bar send"));
    screen->view()->addSubview(barSend);

    auto run = runScript(
        {"tap 图片", "tap 全部", "focus 写点什么", "type 你好", "long-press 按住 2", "tap 发送"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    // Both buttons titled "发送" are visible and would answer. The one added last, in front, is
    // taken, so the event is "bar send" and not "send".
    EXPECT_EQ(screen->events, (std::vector<std::string>{"picture", "all", "down", "up", "bar send"}));
    EXPECT_EQ(body->text(), "你好");

    // The held button is let go only when the press has lasted.
    screen->events.clear();
    // Run by hand instead of through runScript, which moves the clock to the end of the script and
    // could not show the state in the middle of the press.
    ui::ScriptedFinger finger({}, {});
    finger.addLine("long-press 按住 2");
    finger.endOfInput();
    runPending();
    advance(1.9);
    // At 1.9 of 2 seconds the button is still held. At 2.1 it is let go, and the second event
    // follows.
    EXPECT_EQ(screen->events, std::vector<std::string>{"down"});
    advance(0.2);
    EXPECT_EQ(screen->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ScriptedFingerTest, APictureButtonAnswersToTheNameItIsReadOutBy) {
    // The button has a picture and no title, so the accessibility label is the one name a script
    // can use for it.
    auto add = ui::make<ui::Button>(ui::Rect{300, 160, 51, 41});
    add->setImage(ui::Image::named("add_new_topic.png"));
    add->setAccessibilityLabel("发表");
    add->addAction(ui::ControlEvent::TouchUpInside,
                   [this](ui::Control&) { screen->events.push_back("add"); });
    screen->view()->addSubview(add);

    const auto run = runScript({"tap 发表"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    EXPECT_EQ(screen->events, std::vector<std::string>{"add"});
}

TEST_F(ScriptedFingerTest, LinksThatReadAlikeAreReachedEachByTheNameItIsReadOutBy) {
    // The three links show the same text and differ in their accessibility labels. Each records
    // its own name, so a tap that went to a neighbour would be noticed.
    for (const auto& [y, name] : {std::pair{100.0, "更多本地资讯"}, std::pair{200.0, "更多本地活动"},
                                  std::pair{300.0, "更多热门资源"}}) {
        auto link = ui::make<ui::Label>(ui::Rect{300, y, 50, 20});
        link->setText("更多 >");
        link->setAccessibilityLabel(name);
        link->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The name is copied into a string that the handler owns, since the handler outlives the
        // loop that makes it.
        tap->addTarget(nullptr, [this, opens = std::string(name)](ui::GestureRecognizer&) {
            screen->events.push_back(opens);
        });
        link->addGestureRecognizer(tap);
        screen->view()->addSubview(link);
    }

    // The taps do not follow the order in which the links were added, so choosing the first match
    // would fail. The expect line finds a link by its name without pressing it, and so adds no
    // event.
    const auto run = runScript({"tap 更多热门资源", "tap 更多本地资讯", "expect 更多本地活动", "tap 更多本地活动"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    EXPECT_EQ(screen->events, (std::vector<std::string>{"更多热门资源", "更多本地资讯", "更多本地活动"}));
}

// A row of entries drawn as one control, as a menu's: the control is told where the finger let go.
class ScriptedFingerEntryRow : public ui::Control {
  public:
    using Control::Control;
    // The x of each release, in the order in which they happened.
    std::vector<double> releasedAt;

  protected:
    void endTracking(ui::Point at, bool inside) override {
        // A finger that leaves the control before it lifts has chosen nothing, so that release is
        // not recorded.
        if (inside) {
            releasedAt.push_back(at.x);
        }
    }
};

TEST_F(ScriptedFingerTest, AWordInsideAControlIsTouchedWhereItShows) {
    auto row = ui::make<ScriptedFingerEntryRow>(ui::Rect{0, 100, 300, 60});
    // Three labels side by side, each 100 wide. They take no action of their own, and a touch on
    // one belongs to the row.
    for (const auto& [word, x] :
         {std::pair{"文字", 0.0}, std::pair{"图片", 100.0}, std::pair{"声音", 200.0}}) {
        auto entry = ui::make<ui::Label>(ui::Rect{x, 40, 100, 20});
        entry->setText(word);
        row->addSubview(entry);
    }
    screen->view()->addSubview(row);

    const auto run = runScript({"tap 声音", "tap 文字"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    // The centres of the touched words: 200 + 50 = 250 and 0 + 50 = 50. A finger that went to the
    // middle of the whole control would have given 150 both times.
    EXPECT_EQ(row->releasedAt, (std::vector<double>{250, 50}));
}

TEST_F(ScriptedFingerTest, ASwipeOnAWheelsRowTurnsThatWheelOneRowThatWay) {
    // The picker is 216 high and starts at y 451, so it ends at the lower edge of the 667 screen
    // with its rows in view.
    auto picker = ui::make<ui::DatePicker>(ui::Rect{0, 451, 375, 216});
    // GMT has no clock changes, so neighbouring days lie exactly 86400 seconds apart and the sums
    // below hold on every date.
    picker->setTimeZone("GMT");
    const double today = picker->date();
    std::vector<double> picked;
    // The picker is captured by reference, since a shared pointer to it inside its own handler
    // would keep it alive for ever.
    picker->addAction(ui::ControlEvent::ValueChanged,
                      [&picked, &picker](ui::Control&) { picked.push_back(picker->date()); });
    screen->view()->addSubview(picker);

    // Up brings the next day into the middle, down the day before; "今天" stays on the wheel either way.
    auto run = runScript({"swipe up 今天", "swipe up 今天", "swipe down 今天"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.reports.empty()) << run.reports.front();
    // Each swipe turns the wheel by one row from where the last one left it: one day on, two days
    // on, then back to one. Changes are reported once a swipe, so there are three.
    EXPECT_EQ(picked, (std::vector<double>{today + 86400, today + 2 * 86400, today + 86400}));

    run = runScript({"swipe left 今天"}, true);
    // The day still shows, so the report gives the directions a wheel can turn and not a missing
    // text.
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].starts_with("script line 1: swipe left 今天: a wheel turns up or down"))
        << run.reports[0];

    // A wheel no one sees is no wheel to turn.
    picker->setHidden(true);
    run = runScript({"swipe up 今天"}, true);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].starts_with("script line 1: swipe up 今天: \"今天\" does not show"))
        << run.reports[0];
    // Neither refused swipe turned the wheel: the three values are those from the first run.
    EXPECT_EQ(picked.size(), 3u);
}

// A list of chats whose rows a swipe opens to 删除, but for the notices' row, which offers nothing.
class SwipedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("ROW");
        if (!cell) {
            cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ROW");
        }
        // Set for new and reused cells alike; after a deletion a reused cell would otherwise show
        // the name of its old row.
        cell->textLabel()->setText(rows[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    // Decides by the row's text and not its place, so the rule still holds when rows above it have
    // been deleted.
    bool canEditRow(ui::TableView&, const ui::IndexPath& path) override {
        return rows[static_cast<std::size_t>(path.row)] != "通知";
    }
    // Tells the table that commitEditingStyle below is meant to be used, which is what lets a
    // swipe offer the delete button.
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, const ui::IndexPath& path) override {
        // The row leaves the data before the table reloads, because the reload asks numberOfRows
        // and cellForRow again and must get the new answers.
        rows.erase(rows.begin() + path.row);
        table.reloadData();
    }

    std::vector<std::string> rows{"张老师", "李老师", "通知"};
};

TEST_F(ScriptedFingerTest, ASwipeLeftOnATableRowRevealsItsButtonsWhichATapPresses) {
    auto list = ui::make<ui::ViewController>();
    // Below the navigation bar.
    auto table = ui::make<ui::TableView>(ui::Rect{0, 64, 375, 400});
    // The test keeps its own pointer, both to read the rows after a deletion and to have them
    // alive as long as the table asks for them.
    auto rows = std::make_shared<SwipedRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    list->view()->addSubview(table);
    stack->pushViewController(list, false);
    runPending();

    auto run = runScript({"swipe left 李老师"}, true);
    ASSERT_EQ(run.status, 0) << run.reports.front();
    // Section 0, row 1: the second row, which holds "李老师".
    ASSERT_EQ(table->rowShowingActions(), (ui::IndexPath{0, 1}));
    // The button stands at the row's right edge, over its content.
    std::shared_ptr<ui::View> shown;
    for (const auto& view : ui::ViewFinder(ui::Window::keyWindow()).seenViews()) {
        // Keeps the last match in the list. The cast is needed because a label inside the button
        // can show the same text, and its frame would be smaller than the button's.
        shown = view->displayedText() == "删除" && dynamic_cast<ui::Button*>(view.get()) ? view : shown;
    }
    ASSERT_TRUE(shown);
    // Brought into the table's coordinates, the ones rectForRow answers in, so the two can be
    // compared directly.
    const ui::Rect frame = shown->convertRect(shown->bounds(), table.get());
    EXPECT_DOUBLE_EQ(frame.maxX(), 375);
    EXPECT_DOUBLE_EQ(frame.minY(), table->rectForRow({0, 1}).minY());
    EXPECT_DOUBLE_EQ(frame.height(), table->rectForRow({0, 1}).height());
    EXPECT_GE(frame.width(), ui::TableView::kRowActionMinimumWidth);

    // The button is tapped in a second script, so the row must stay open between two runs.
    run = runScript({"tap 删除"}, true);
    EXPECT_EQ(run.status, 0) << run.reports.front();
    EXPECT_EQ(rows->rows, (std::vector<std::string>{"张老师", "通知"}));
    // The deletion also closes the open row, which the first case below relies on.
    EXPECT_FALSE(table->rowShowingActions());

    // A tap on a row closes what a swipe opened; nothing is revealed, nothing pressed.
    const struct {
        std::vector<std::string> lines;
        std::string report;
    } refused[] = {
        {{"tap 删除"}, "script line 1: tap 删除: \"删除\" does not show"},
        {{"swipe left 张老师", "tap 张老师", "tap 删除"}, "script line 3: tap 删除: \"删除\" does not show"},
        {{"swipe left 通知"}, "script line 1: swipe left 通知: the row of \"通知\" offers no actions"},
        {{"swipe left 王老师"}, "script line 1: swipe left 王老师: \"王老师\" does not show"},
    };
    for (const auto& [lines, report] : refused) {
        SCOPED_TRACE(report);
        run = runScript(lines, true);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_TRUE(run.reports[0].starts_with(report)) << run.reports[0];
    }
    // The same two rows as before the refused scripts, so the tap that closed a row did not press
    // its button.
    EXPECT_EQ(rows->rows, (std::vector<std::string>{"张老师", "通知"}));
}

TEST_F(ScriptedFingerTest, BackLeavesPresentedScreensAndRefusesAtTheRoot) {
    auto sheet = ui::make<ui::ViewController>();
    screen->presentViewController(sheet, false);
    // The first back takes away the presented sheet and the second pops the screen beneath it, so
    // the nearest way out is used first.
    auto run = runScript({"back", "back"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(driver->topViewController(), stack);
    EXPECT_EQ(stack->topViewController(), home);
    // The stack is down to its root and nothing is presented, so the third back has to fail and
    // not pass as a command without effect.
    run = runScript({"back"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_TRUE(run.reports[0].starts_with("script line 1: back: there is nothing to go back from"))
        << run.reports[0];
}

TEST_F(ScriptedFingerTest, BackGoesBackInAStackShownInsideAContainerThatFillsTheScreen) {
    // As the side menu holds the app: a menu behind, and in front of it, filling it, the main stack.
    const auto menuHolder = ui::make<ui::ViewController>();
    const auto menu = ui::make<ui::ViewController>();
    const auto front = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    const auto deeper = ui::make<ui::ViewController>();
    // The menu is added first and the stack second, so the stack covers it; both get the full
    // bounds of the holder. The base class pointers are spelt out because the two children have
    // different types.
    for (const auto& child :
         {std::shared_ptr<ui::ViewController>(menu), std::shared_ptr<ui::ViewController>(front)}) {
        menuHolder->addChildViewController(child);
        child->view()->setFrame(menuHolder->view()->bounds());
        menuHolder->view()->addSubview(child->view());
    }
    front->pushViewController(deeper, false);
    stack->pushViewController(menuHolder, false);
    // Checks the starting point: the last of the shown screens is the inner stack's top one, from
    // which back has to work outwards.
    ASSERT_EQ(driver->window()->shownScreens().back(), deeper);

    const auto run = runScript({"back"});
    EXPECT_EQ(run.status, 0) << (run.reports.empty() ? "" : run.reports[0]);
    // Two stacks could go back here. The inner one drops from two screens to one, while the outer
    // one keeps the holder on top.
    EXPECT_EQ(front->viewControllers().size(), 1U) << "the stack in front goes back";
    EXPECT_EQ(stack->topViewController(), menuHolder) << "not the stack the container lies in";
}

TEST_F(ScriptedFingerTest, LinesThatArriveLaterRunInOrderAndTheEndOfInputEndsTheScript) {
    int status = -1;
    ui::ScriptedFinger::Hooks hooks;
    hooks.finished = [&status](int ended) { status = ended; };
    // Lines are fed in between runs of the loop, as they would be when a script is typed in by
    // hand.
    ui::ScriptedFinger finger({}, std::move(hooks));
    finger.addLine("tap 发送");
    runPending();
    EXPECT_EQ(screen->events, std::vector<std::string>{"send"});
    // The queue is empty, but the input is still open, so the finger has to stay ready and not
    // report an end.
    EXPECT_FALSE(finger.isFinished());
    finger.addLine("tap #7");
    finger.endOfInput();
    finger.addLine("tap 发送");  // after the end: never runs
    advance(1);
    EXPECT_EQ(status, 0);
    // Two sends for three taps: the line added after the end is dropped without a report and
    // without changing the status.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"send", "send"}));
}

TEST_F(ScriptedFingerTest, AScriptGoneBeforeItsWaitEndsLeavesNothingBehindOnTheLoop) {
    bool finished = false;
    ui::ScriptedFinger::Hooks hooks;
    hooks.finished = [&finished](int) { finished = true; };
    {
        // The finger lives in a block of its own and is destroyed while it waits. The flag and the
        // screen outlive it, so a timer left on the loop would have something to change.
        ui::ScriptedFinger finger({}, std::move(hooks));
        finger.addLine("wait 5");
        finger.addLine("tap 发送");
        finger.endOfInput();
        runPending();
    }
    // Ten seconds go well past the five of the wait. If the destructor left its timer behind, it
    // would fire here and either tap the button or call the hook.
    advance(10);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(ScriptedFingerTest, PicturesAreNumberedPngsOfTheScreenAtItsScaleWithSafeNames) {
    lumesca::test::ScratchDirectory scratch("lumesca-screenshots");
    // The size and scale are set before the new driver is made, so that its window takes them up.
    // The fixture's first driver was made for the former size.
    ui::Screen::main().set(320, 568, 2);
    driver = std::make_unique<lumesca::test::UiDriver>(stack);
    // Neither of the two nested folders exists yet; prepare has to make both.
    ui::ScreenshotFolder folder(scratch.path() / "shots" / "today");
    ASSERT_TRUE(folder.prepare());
    const auto first = folder.save(*driver->window(), "FingerScreen");
    const auto second = folder.save(*driver->window(), "../作业 1");
    const auto again = folder.save(*driver->window(), "FingerScreen");
    ASSERT_TRUE(first && second && again);
    EXPECT_EQ(first->filename(), "001-FingerScreen.png");
    // The slash, the two Chinese characters and the space each become one underscore, four in all,
    // while the dots and the digit stay. Replacing by byte would have given more, since each
    // Chinese character takes three in UTF-8.
    EXPECT_EQ(second->filename(), "002-..____1.png");
    // The name began with "../", yet the file lies in the folder itself, not in the one above it.
    EXPECT_EQ(second->parent_path(), folder.folder());
    // The number goes up with each picture, so a name used twice gives two files and the first is
    // not overwritten.
    EXPECT_EQ(again->filename(), "003-FingerScreen.png");

    const auto bytes = os::readFile(*first);
    ASSERT_TRUE(bytes);
    const auto picture =
        img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(picture);
    // 320 x 568 points at scale 2 are 640 x 1136 pixels.
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 1136);
    // The send button's title shows as boxes of its colour on the white screen; the same screen gives the
    // same bytes.
    EXPECT_EQ(os::readFile(*again), bytes);

    // A folder that cannot be made is refused before any picture is due.
    std::ofstream(scratch.path() / "file") << "x";
    // The parent is a plain file, so no folder can be made in it, and prepare says so before a
    // save is tried.
    EXPECT_FALSE(ui::ScreenshotFolder(scratch.path() / "file" / "shots").prepare());
}

}  // namespace
