/*
 * Checks the look check itself: it has to report the visual and accessibility faults planted on
 * small made-up screens, and nothing else. Each case builds views on a fresh white window of 375
 * by 667, which is rendered to a picture and recorded as a view tree. Both go to checkLook, and
 * its findings are compared with the expected list by number, order, kind and a piece of their
 * description. Many cases put harmless neighbours beside the fault, so a check that reports too
 * much fails as surely as one that misses something.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ViewTreeRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/LookCheck.h"

namespace lumesca::test {
namespace {

using Kind = LookFinding::Kind;

// Sets no background, so the text's contrast depends on whatever lies beneath the label. The
// 14-point font lets the cases estimate text width: a Chinese character is about 14 points wide.
std::shared_ptr<ui::Label> lookLabel(ui::Rect frame, std::string text, ui::Color colour = ui::Color::black()) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(std::move(text));
    label->setTextColor(colour);
    label->setFont(ui::Font::system(14));
    return label;
}

// The colour's opacity decides what the panel does to the views added before it: an opaque one
// hides them, a translucent one only shades them.
std::shared_ptr<ui::View> lookPanel(ui::Rect frame, ui::Color colour) {
    auto panel = ui::make<ui::View>(frame);
    panel->setBackgroundColor(colour);
    return panel;
}

// Has a name by default, so cases about something else do not also report an unnamed control.
// Passing an empty name plants that fault on purpose.
std::shared_ptr<ui::Button> lookButton(ui::Rect frame, std::string spokenName = "选择") {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::hex("#35C3A9"));
    button->setAccessibilityLabel(std::move(spokenName));
    return button;
}

// A screen built on a white window, and what the look check must find on it (kind and the element's text).
struct LookCase {
    const char* name;
    std::function<void(ui::View&)> build;
    // Listed in the order the check reports them. The string only has to occur in the finding's
    // description, so it may be the start of a text, a picture's name or a frame. An empty list
    // means that the screen must pass.
    std::vector<std::pair<Kind, std::string>> expected;
};

// The table is built on the first call and kept, so the returned reference stays valid.
const std::vector<LookCase>& lookCases() {
    static const std::vector<LookCase> cases{
        {"lines running past a short frame",
         [](ui::View& screen) {
             auto label = lookLabel({20, 100, 100, 20}, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
             // Zero lifts the limit on lines. Thirty characters at about seven to a line of 100
             // points need some five lines, far more than the 20-point height holds.
             label->setNumberOfLines(0);
             screen.addSubview(label);
         },
         {{Kind::TextOutsideFrame, "一二三"}}},
        {"a caption straddling a button's edge",
         [](ui::View& screen) {
             // The button ends at x 180. The caption starts at 150 and its five characters reach
             // about 220, so its text crosses the edge.
             screen.addSubview(lookButton({100, 100, 80, 40}));
             screen.addSubview(lookLabel({150, 110, 100, 20}, "保存为模板"));
         },
         {{Kind::TextOverControl, "保存为模板"}}},
        {"two texts on each other",
         [](ui::View& screen) {
             // The texts run from about x 20 to 62 and from 30 to 72, five points apart in height,
             // so their characters collide and not just their frames.
             screen.addSubview(lookLabel({20, 200, 120, 20}, "王老师"));
             screen.addSubview(lookLabel({30, 205, 120, 20}, "李妈妈"));
         },
         {{Kind::TextOverText, "王老师"}}},
        {"white text on white",
         [](ui::View& screen) {
             screen.addSubview(lookLabel({20, 300, 200, 20}, "提交", ui::Color::white(1.0)));
         },
         {{Kind::FaintText, "提交"}}},
        {"yellow text on pale grey",
         [](ui::View& screen) {
             // Added before the label so that it lies beneath it. The text has to be judged
             // against this grey and not against the white window.
             screen.addSubview(lookPanel({0, 300, 375, 60}, ui::Color::hex("#F3F4F6")));
             screen.addSubview(lookLabel({20, 320, 200, 20}, "教师", ui::Color::hex("#FDFF52")));
         },
         {{Kind::FaintText, "教师"}}},
        {"a picture the app has no artwork for",
         [](ui::View& screen) {
             screen.addSubview(ui::make<ui::ImageView>(ui::Image::named("no_such_picture_drawn_anywhere")));
         },
         {{Kind::PictureWithoutArtwork, "no_such_picture_drawn_anywhere"}}},
        {"a picture button with no name, beside a titled one, a named one, a hidden one and one taking no "
         "touches",
         [](ui::View& screen) {
             screen.addSubview(lookButton({20, 100, 40, 40}, ""));
             auto titled = lookButton({80, 100, 80, 40}, "");
             // Its accessibility label is empty, so the title alone has to serve as its name.
             titled->setTitle("发送");
             screen.addSubview(titled);
             screen.addSubview(lookButton({180, 100, 40, 40}, "表情"));
             auto hidden = lookButton({240, 100, 40, 40}, "");
             hidden->setHidden(true);
             screen.addSubview(hidden);
             // A blank button that takes no touches is not there for a person.
             auto untouchable = lookButton({300, 100, 40, 40}, "");
             untouchable->setUserInteractionEnabled(false);
             screen.addSubview(untouchable);
             // A clear tap area over a row draws nothing of its own, yet a screen reader stops on it.
             auto area = ui::make<ui::Button>(ui::Rect{0, 200, 375, 44});
             screen.addSubview(area);
         },
         {{Kind::UnnamedControl, "(20, 100, 40, 40)"}, {Kind::UnnamedControl, "(0, 200, 375, 44)"}}},
        {"a picture that answers a tap, with and without a name, beside one that does not answer",
         [](ui::View& screen) {
             // All three pictures accept touches and carry a tap recogniser. They differ only in
             // name and in whether the tap has a target, so the one at x 20, with a target and no
             // name, is the only fault.
             for (const auto& [x, tappable, spokenName] :
                  {std::tuple{20.0, true, ""}, std::tuple{80.0, true, "孙小北"},
                   std::tuple{140.0, false, ""}}) {
                 auto face = ui::make<ui::ImageView>(ui::Rect{x, 300, 40, 40});
                 face->setBackgroundColor(ui::Color::hex("#35C3A9"));
                 face->setUserInteractionEnabled(true);
                 auto tap = ui::make<ui::TapGestureRecognizer>();
                 // A tap that runs nothing does not make the picture a control.
                 if (tappable) {
                     tap->addTarget(nullptr, [](ui::GestureRecognizer&) {});
                 }
                 face->addGestureRecognizer(tap);
                 face->setAccessibilityLabel(spokenName);
                 screen.addSubview(face);
             }
         },
         {{Kind::UnnamedControl, "(20, 300, 40, 40)"}}},
        {"labels and plain views that answer a tap: links reading alike that open different lists, a clear "
         "tap area with no words, a form whose background only ends the typing",
         [](ui::View& screen) {
             // Returns the view so that a caller can still change it after it is on the screen, as
             // the third link does to get its own name.
             const auto tappable = [&screen](std::shared_ptr<ui::View> view, ui::GestureRecognizer::Action action) {
                 view->setUserInteractionEnabled(true);
                 auto tap = ui::make<ui::TapGestureRecognizer>();
                 tap->addTarget(nullptr, std::move(action));
                 view->addGestureRecognizer(tap);
                 screen.addSubview(view);
                 return view;
             };
             tappable(lookLabel({300, 100, 60, 20}, "更多 >"), [](ui::GestureRecognizer&) {});
             // Reads like the link above but runs a different action, so this second one is
             // reported as the doubled name and the first is not.
             tappable(lookLabel({300, 200, 60, 20}, "更多 >"), [](ui::GestureRecognizer& tap) { tap.setEnabled(true); });
             // Named for where it leads, it is heard apart from the others.
             tappable(lookLabel({300, 300, 60, 20}, "更多 >"), [](ui::GestureRecognizer& tap) { tap.setEnabled(false); })
                 ->setAccessibilityLabel("更多本地活动");
             tappable(lookPanel({0, 400, 375, 44}, ui::Color::hex("#F3F4F6")), [](ui::GestureRecognizer&) {});
             // The form has no name and answers a tap, yet it must not be reported: it holds a
             // text field, unlike the bare panel at y 400.
             auto form = lookPanel({0, 500, 375, 100}, ui::Color::hex("#F3F4F6"));
             auto field = ui::make<ui::TextField>(ui::Rect{20, 10, 200, 30});
             field->setPlaceholder("请输入手机号");
             form->addSubview(field);
             tappable(form, [](ui::GestureRecognizer&) {});
         },
         {{Kind::DoubledName, "(300, 200, 60, 20)"}, {Kind::UnnamedControl, "(0, 400, 375, 44)"}}},
        {"fields and page dots by their label, their placeholder or their page; a field with none of them",
         [](ui::View& screen) {
             auto placeheld = ui::make<ui::TextField>(ui::Rect{20, 100, 200, 30});
             placeheld->setPlaceholder("请输入手机号");
             screen.addSubview(placeheld);
             auto labelled = ui::make<ui::TextField>(ui::Rect{20, 140, 200, 30});
             labelled->setAccessibilityLabel("密码");
             screen.addSubview(labelled);
             // The only field here with neither a label nor a placeholder. Its finding is matched
             // by type and frame, as it has no words to be known by.
             screen.addSubview(ui::make<ui::TextField>(ui::Rect{20, 180, 200, 30}));
             auto typing = ui::make<ui::TextView>(ui::Rect{20, 220, 300, 80});
             typing->setEditable(true);
             screen.addSubview(typing);
             // Text a person reads but cannot type into is not a control.
             auto reading = ui::make<ui::TextView>(ui::Rect{20, 320, 300, 80});
             reading->setEditable(false);
             screen.addSubview(reading);
             auto dots = ui::make<ui::PageControl>(ui::Rect{20, 420, 300, 20});
             // No label is set on the dots. Having pages is enough to give them a name.
             dots->setNumberOfPages(3);
             screen.addSubview(dots);
         },
         {{Kind::UnnamedControl, "TextField at (20, 180, 200, 30)"},
          {Kind::UnnamedControl, "TextView at (20, 220, 300, 80)"}}},
        {"two controls named alike that do different things; rows whose buttons act alike",
         [](ui::View& screen) {
             // A tab bar's button and another bar's beneath it, clear of each other.
             // The tab's icon is a button of its own, read out as part of the tab that holds it.
             const auto tab = [&screen](ui::Rect frame, ui::Control::Action action) {
                 auto button = lookButton(frame, "消息");
                 button->addAction(ui::ControlEvent::TouchUpInside, std::move(action));
                 auto icon = lookButton({20, 5, 30, 30}, "");
                 icon->addAction(ui::ControlEvent::TouchUpInside,
                                 [](ui::Control& sender) { sender.setSelected(true); });
                 button->addSubview(icon);
                 screen.addSubview(button);
             };
             tab({0, 600, 75, 50}, [](ui::Control&) {});
             // The two empty lambdas look the same, but each is a separate expression with its own
             // type, and the check has to count them as different actions. The tabs end at 75 and
             // start at 80, so they do not overlap.
             tab({80, 600, 75, 50}, [](ui::Control&) {});
             // Each row's check box runs the same code on its own row.
             for (const double y : {100.0, 150.0}) {
                 auto box = lookButton({20, y, 30, 30}, "选择");
                 // One lambda expression in a loop gives both boxes the same code. That is why two
                 // boxes named alike are expected to pass, while the two tabs are not.
                 box->addAction(ui::ControlEvent::TouchUpInside,
                                [](ui::Control& sender) { sender.setSelected(true); });
                 screen.addSubview(box);
             }
         },
         {{Kind::DoubledName, "(80, 600, 75, 50)"}}},
        {"a control named as another that an opaque bar covers is not heard twice",
         [](ui::View& screen) {
             auto below = lookButton({0, 600, 75, 50}, "通话");
             below->addAction(ui::ControlEvent::TouchUpInside, [](ui::Control&) {});
             screen.addSubview(below);
             auto bar = lookPanel({0, 600, 375, 50}, ui::Color::white(1.0));
             // Its frame is relative to the bar, so on screen it lies at (0, 600), right over the
             // covered button. The two have the same name and different actions, so they would be
             // reported if the lower one counted.
             auto above = lookButton({0, 0, 75, 50}, "通话");
             above->addAction(ui::ControlEvent::TouchUpInside,
                              [](ui::Control& sender) { sender.setSelected(true); });
             bar->addSubview(above);
             screen.addSubview(bar);
         },
         {}},
        {"a picture button under an opaque panel is not seen",
         [](ui::View& screen) {
             screen.addSubview(lookButton({20, 100, 40, 40}, ""));
             // Spans y 80 to 180 and so covers the whole button, which lies between 100 and 140.
             // Adding it first would leave the unnamed button in view and reported.
             screen.addSubview(lookPanel({0, 80, 375, 100}, ui::Color::hex("#F3F4F6")));
         },
         {}},
        {"a readable screen: text on a row's button, a tight frame, white on green",
         [](ui::View& screen) {
             screen.addSubview(lookButton({0, 100, 375, 44}));
             // Lies wholly within the button, unlike the caption that straddles an edge, so it
             // reads as the row's own text.
             screen.addSubview(lookLabel({15, 112, 200, 20}, "一年级1班", ui::Color::white(1.0)));
             // The frame is as high as the font size, with nothing to spare. This guards against
             // reporting TextOutsideFrame for a frame that is merely tight.
             auto tight = lookLabel({20, 200, 100, 12}, "发通知");
             tight->setFont(ui::Font::system(12));
             screen.addSubview(tight);
         },
         {}},
        {"faint text that an opaque panel or an alert's shade hides",
         [](ui::View& screen) {
             screen.addSubview(lookLabel({20, 100, 200, 20}, "看不见", ui::Color::white(1.0)));
             screen.addSubview(lookPanel({0, 90, 375, 40}, ui::Color::hex("#35C3A9")));
             screen.addSubview(lookLabel({20, 400, 200, 20}, "当前版本", ui::Color::hex("#ADADAD")));
             // The shade is only 30 percent black, so the grey text still shows through. It is
             // expected to pass because it is behind an alert, not because it is fully covered.
             screen.addSubview(lookPanel({0, 0, 375, 667}, ui::Color(0, 0, 0, 0.3)));
         },
         {}},
    };
    return cases;
}

// The cases share nothing but the table, as each gets its own window. A failed ASSERT ends the
// whole test, so the cases after it are not run.
TEST(LookCheckTest, FindsWhatAPersonWouldSeeAsWrongAndNothingElse) {
    for (const auto& lookCase : lookCases()) {
        SCOPED_TRACE(lookCase.name);
        auto window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
        window->setBackgroundColor(ui::Color::white(1.0));
        lookCase.build(*window);
        const auto picture = ui::render(*window, 2.0);
        ASSERT_FALSE(picture.empty());
        // The check needs both inputs from the same window in the same state: the record tells
        // which elements there are and where, the picture what their pixels look like.
        const auto findings = checkLook(app::viewTreeRecord(*window), picture);

        // All findings are joined into one text, so a failure message shows the full result and
        // not just the entry that differed.
        std::string described;
        for (const auto& finding : findings) {
            described += finding.describe() + "\n";
        }
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists and would run past the end of a shorter expected list.
        ASSERT_EQ(findings.size(), lookCase.expected.size()) << described;
        for (std::size_t index = 0; index < findings.size(); ++index) {
            EXPECT_EQ(findings[index].kind, lookCase.expected[index].first) << described;
            EXPECT_NE(findings[index].describe().find(lookCase.expected[index].second), std::string::npos)
                << described;
        }
    }
}

}  // namespace
}  // namespace lumesca::test
