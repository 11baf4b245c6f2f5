#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../src/app/ViewTreeRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "support/LookCheck.h"

namespace lumesca::test {
namespace {

using Kind = LookFinding::Kind;

std::shared_ptr<ui::Label> lookLabel(ui::Rect frame, std::string text, ui::Color colour = ui::Color::black()) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(std::move(text));
    label->setTextColor(colour);
    label->setFont(ui::Font::system(14));
    return label;
}

std::shared_ptr<ui::View> lookPanel(ui::Rect frame, ui::Color colour) {
    auto panel = ui::make<ui::View>(frame);
    panel->setBackgroundColor(colour);
    return panel;
}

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
    std::vector<std::pair<Kind, std::string>> expected;
};

const std::vector<LookCase>& lookCases() {
    static const std::vector<LookCase> cases{
        {"lines running past a short frame",
         [](ui::View& screen) {
             auto label = lookLabel({20, 100, 100, 20}, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
             label->setNumberOfLines(0);
             screen.addSubview(label);
         },
         {{Kind::TextOutsideFrame, "一二三"}}},
        {"a caption straddling a button's edge",
         [](ui::View& screen) {
             screen.addSubview(lookButton({100, 100, 80, 40}));
             screen.addSubview(lookLabel({150, 110, 100, 20}, "保存为模板"));
         },
         {{Kind::TextOverControl, "保存为模板"}}},
        {"two texts on each other",
         [](ui::View& screen) {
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
             screen.addSubview(lookPanel({0, 300, 375, 60}, ui::Color::hex("#F3F4F6")));
             screen.addSubview(lookLabel({20, 320, 200, 20}, "教师", ui::Color::hex("#FDFF52")));
         },
         {{Kind::FaintText, "教师"}}},
        {"a picture the app has no artwork for",
         [](ui::View& screen) {
             screen.addSubview(ui::make<ui::ImageView>(ui::Image::named("no_such_picture_drawn_anywhere")));
         },
         {{Kind::PictureWithoutArtwork, "no_such_picture_drawn_anywhere"}}},
        {"a picture button with no name, beside a titled one, a named one and a hidden one",
         [](ui::View& screen) {
             screen.addSubview(lookButton({20, 100, 40, 40}, ""));
             auto titled = lookButton({80, 100, 80, 40}, "");
             titled->setTitle("发送");
             screen.addSubview(titled);
             screen.addSubview(lookButton({180, 100, 40, 40}, "表情"));
             auto hidden = lookButton({240, 100, 40, 40}, "");
             hidden->setHidden(true);
             screen.addSubview(hidden);
             // A clear tap area over a row draws nothing of its own: the row's text is what a person finds.
             auto area = ui::make<ui::Button>(ui::Rect{0, 200, 375, 44});
             screen.addSubview(area);
         },
         {{Kind::UnnamedControl, "(20, 100, 40, 40)"}}},
        {"a picture that answers a tap, with and without a name, beside one that does not answer",
         [](ui::View& screen) {
             for (const auto& [x, tappable, spokenName] :
                  {std::tuple{20.0, true, ""}, std::tuple{80.0, true, "孙小北"},
                   std::tuple{140.0, false, ""}}) {
                 auto face = ui::make<ui::ImageView>(ui::Rect{x, 300, 40, 40});
                 face->setBackgroundColor(ui::Color::hex("#35C3A9"));
                 face->setUserInteractionEnabled(true);
                 if (tappable) {
                     face->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>());
                 }
                 face->setAccessibilityLabel(spokenName);
                 screen.addSubview(face);
             }
         },
         {{Kind::UnnamedControl, "(20, 300, 40, 40)"}}},
        {"a picture button under an opaque panel is not seen",
         [](ui::View& screen) {
             screen.addSubview(lookButton({20, 100, 40, 40}, ""));
             screen.addSubview(lookPanel({0, 80, 375, 100}, ui::Color::hex("#F3F4F6")));
         },
         {}},
        {"a readable screen: text on a row's button, a tight frame, white on green",
         [](ui::View& screen) {
             screen.addSubview(lookButton({0, 100, 375, 44}));
             screen.addSubview(lookLabel({15, 112, 200, 20}, "一年级1班", ui::Color::white(1.0)));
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
             screen.addSubview(lookPanel({0, 0, 375, 667}, ui::Color(0, 0, 0, 0.3)));
         },
         {}},
    };
    return cases;
}

TEST(LookCheckTest, FindsWhatAPersonWouldSeeAsWrongAndNothingElse) {
    for (const auto& lookCase : lookCases()) {
        SCOPED_TRACE(lookCase.name);
        auto window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
        window->setBackgroundColor(ui::Color::white(1.0));
        lookCase.build(*window);
        const auto picture = ui::render(*window, 2.0);
        ASSERT_FALSE(picture.empty());
        const auto findings = checkLook(app::viewTreeRecord(*window), picture);

        std::string described;
        for (const auto& finding : findings) {
            described += finding.describe() + "\n";
        }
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
