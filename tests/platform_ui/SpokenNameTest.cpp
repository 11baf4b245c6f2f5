/*
 * Checks what a screen reader is told about views, and how a control's actions are told apart. The
 * first test runs a table: each row's builder puts views on a fresh window and hands back the one
 * to ask about, and the loop compares whether it is a stop and what it is called with the row's
 * expectations. Small helpers build the pictures, labels and tappable views that the rows share.
 * The second test compares the lists of strings that controls return for their actions with each
 * other, never with fixed text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

// A view put on a window, and what a screen reader makes of it.
struct SpokenCase {
    const char* what;
    // Must attach the view, or an ancestor of it, to the window, and return the view to be asked
    // about, which may be a nested one.
    std::function<std::shared_ptr<ui::View>(ui::View& window)> make;
    // Independent of the name below: a view that is not a stop is still asked for its name, so a
    // row can expect false together with a non-empty text.
    bool element;
    std::string name;
};

std::shared_ptr<ui::ImageView> spokenPicture(bool answersTap) {
    auto picture = ui::make<ui::ImageView>(ui::Rect{0, 0, 40, 40});
    // Switched on in both variants, so the two picture rows differ only in whether the tap has a
    // target.
    picture->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    if (answersTap) {
        // The target does nothing when run; having one at all is what separates a picture that
        // answers a tap from one that does not.
        tap->addTarget(nullptr, [](ui::GestureRecognizer&) {});
    }
    picture->addGestureRecognizer(tap);
    auto caption = ui::make<ui::Label>(ui::Rect{0, 30, 40, 10});
    caption->setText("相册");
    picture->addSubview(caption);
    return picture;
}

// `view` answering a tap of `taps` taps.
std::shared_ptr<ui::View> spokenTappable(std::shared_ptr<ui::View> view, int taps = 1) {
    view->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // With 2 here the same label is expected to be no stop, while the default of 1 makes it one.
    tap->setNumberOfTapsRequired(taps);
    tap->addTarget(nullptr, [](ui::GestureRecognizer&) {});
    view->addGestureRecognizer(tap);
    return view;
}

std::shared_ptr<ui::Label> spokenLabel(const std::string& text) {
    // Labels built here share one frame, so where two sit in the same parent their positions
    // cannot decide the order in which they are read.
    auto label = ui::make<ui::Label>(ui::Rect{300, 5, 40, 20});
    label->setText(text);
    return label;
}

// Hands the same view back, so a builder can attach and return in one statement.
std::shared_ptr<ui::View> spokenOn(ui::View& window, std::shared_ptr<ui::View> view) {
    window.addSubview(view);
    return view;
}

TEST(SpokenNameTest, AnElementIsNamedByItsLabelElseWhatThePhoneDerivesFromIt) {
    const std::vector<SpokenCase> cases{
        {"a button by its title in its state",
         [](ui::View& window) {
             auto button = ui::make<ui::Button>(ui::Rect{0, 0, 60, 30});
             button->setTitle("发送");
             // Both titles are set and the button is selected, so a name taken from the normal
             // state would give the first title and fail.
             button->setTitle("已发送", ui::ControlState::Selected);
             button->setSelected(true);
             return spokenOn(window, button);
         },
         true, "已发送"},
        {"a label over a title",
         [](ui::View& window) {
             auto button = ui::make<ui::Button>(ui::Rect{0, 0, 60, 30});
             button->setTitle("3");
             button->setAccessibilityLabel("赞 3");
             return spokenOn(window, button);
         },
         true, "赞 3"},
        {"a field by its placeholder",
         [](ui::View& window) {
             auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 30});
             field->setPlaceholder("请输入手机号");
             // Typed text is present on purpose: the expected name is the placeholder, not "138".
             field->setText("138");
             return spokenOn(window, field);
         },
         true, "请输入手机号"},
        {"a field by its coloured placeholder",
         [](ui::View& window) {
             auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 30});
             field->setAttributedPlaceholder(ui::AttributedString("搜索"));
             return spokenOn(window, field);
         },
         true, "搜索"},
        {"page dots by the page shown",
         [](ui::View& window) {
             auto dots = ui::make<ui::PageControl>(ui::Rect{0, 0, 100, 20});
             dots->setNumberOfPages(3);
             // Pages count from zero, so page 1 of 3 is spoken as the second.
             dots->setCurrentPage(1);
             return spokenOn(window, dots);
         },
         true, "第 2 页，共 3 页"},
        {"a text view that takes typing, with no name",
         [](ui::View& window) {
             auto typing = ui::make<ui::TextView>(ui::Rect{0, 0, 200, 80});
             typing->setEditable(true);
             // The typed text must not become the name. The view is still a stop, with an empty
             // name.
             typing->setText("今天的作业");
             return spokenOn(window, typing);
         },
         true, ""},
        {"a picture that answers a tap, by its caption",
         [](ui::View& window) { return spokenOn(window, spokenPicture(true)); }, true, "相册"},
        {"a picture whose tap runs nothing",
         [](ui::View& window) { return spokenOn(window, spokenPicture(false)); }, false, "相册"},
        {"a label that answers a tap, by its text",
         [](ui::View& window) { return spokenOn(window, spokenTappable(spokenLabel("更多 >"))); }, true, "更多 >"},
        {"a label that answers a tap, by the name that says where it leads",
         [](ui::View& window) {
             auto link = spokenTappable(spokenLabel("更多 >"));
             link->setAccessibilityLabel("更多本地资讯");
             return spokenOn(window, link);
         },
         true, "更多本地资讯"},
        {"a plain view that answers a tap, by the words inside",
         [](ui::View& window) {
             auto card = spokenTappable(ui::make<ui::View>(ui::Rect{0, 100, 375, 60}));
             card->addSubview(spokenLabel("亲子绘本共读"));
             // The two texts are expected in the order they were added, joined by one space.
             card->addSubview(spokenLabel("12月20日"));
             return spokenOn(window, card);
         },
         true, "亲子绘本共读 12月20日"},
        {"a form whose tap only ends the typing: its field is the stop",
         [](ui::View& window) {
             auto form = spokenTappable(ui::make<ui::View>(ui::Rect{0, 0, 375, 667}));
             auto field = ui::make<ui::TextField>(ui::Rect{20, 100, 200, 30});
             // The form's own expected name is empty, so a field's placeholder is not gathered
             // into the name of the view around it, unlike a label's text.
             field->setPlaceholder("请输入手机号");
             form->addSubview(field);
             return spokenOn(window, form);
         },
         false, ""},
        {"a scrolling list that answers a tap",
         [](ui::View& window) {
             auto list = spokenTappable(ui::make<ui::ScrollView>(ui::Rect{0, 0, 375, 600}));
             list->addSubview(spokenLabel("王老师"));
             return spokenOn(window, list);
         },
         false, "王老师"},
        {"a label answering only a double tap",
         [](ui::View& window) { return spokenOn(window, spokenTappable(spokenLabel("放大"), 2)); }, false,
         "放大"},
        {"a header that only watches a touch going through it, to end the typing",
         [](ui::View& window) {
             auto header = spokenTappable(ui::make<ui::View>(ui::Rect{0, 0, 375, 40}));
             // Adjusts the recognizer that spokenTappable has just added; front() needs that list
             // to be non-empty. This setting is what keeps the header from being a stop, where the
             // card above is one.
             header->gestureRecognizers().front()->setCancelsTouchesInView(false);
             header->addSubview(spokenLabel("话题详情"));
             return spokenOn(window, header);
         },
         false, "话题详情"},
        {"a label that answers no tap",
         [](ui::View& window) { return spokenOn(window, spokenLabel("本地资讯")); }, false, "本地资讯"},
        {"a text view only read",
         [](ui::View& window) {
             auto reading = ui::make<ui::TextView>(ui::Rect{0, 0, 200, 80});
             reading->setEditable(false);
             return spokenOn(window, reading);
         },
         false, ""},
        {"a button that takes no touches",
         [](ui::View& window) {
             auto button = ui::make<ui::Button>(ui::Rect{0, 0, 60, 30});
             button->setTitle("取消");
             button->setUserInteractionEnabled(false);
             return spokenOn(window, button);
         },
         false, "取消"},
        {"a button in a view hidden from the reader",
         [](ui::View& window) {
             auto bar = ui::make<ui::View>(ui::Rect{0, 0, 375, 49});
             // The flag sits on the parent, not on the button, so the answer has to take ancestors
             // into account.
             bar->setAccessibilityElementsHidden(true);
             auto button = ui::make<ui::Button>(ui::Rect{0, 0, 60, 30});
             button->setTitle("消息");
             bar->addSubview(button);
             window.addSubview(bar);
             return button;
         },
         false, "消息"},
        {"a button inside another, read as part of it",
         [](ui::View& window) {
             auto tab = ui::make<ui::Button>(ui::Rect{0, 0, 75, 50});
             tab->setAccessibilityLabel("通话");
             auto icon = ui::make<ui::Button>(ui::Rect{20, 5, 30, 30});
             icon->setAccessibilityLabel("通话");
             tab->addSubview(icon);
             window.addSubview(tab);
             // Returns the inner button, not the tab that was put on the window, since the inner
             // one must not be a second stop.
             return icon;
         },
         false, "通话"},
    };
    for (const auto& spoken : cases) {
        SCOPED_TRACE(spoken.what);
        // A new window for each row keeps views from one case out of the next, and it outlives
        // both checks.
        auto window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
        const auto view = spoken.make(*window);
        EXPECT_EQ(ui::isAccessibilityElement(*view), spoken.element);
        EXPECT_EQ(ui::spokenName(*view), spoken.name);
    }
}

class SpokenNameTarget {
  public:
    // Both methods have the same signature, so only the method's identity can set their kinds
    // apart.
    void open(ui::Control&) {}
    void close(ui::Control&) {}
};

TEST(SpokenNameTest, ActionsMadeByOnePieceOfCodeShareAKindAndOthersDoNot) {
    const auto target = std::make_shared<SpokenNameTarget>();
    // Builds a new button on each call, so equal results come from the method bound and not from
    // sharing a control.
    const auto bound = [&target](void (SpokenNameTarget::*method)(ui::Control&)) {
        auto button = ui::make<ui::Button>(ui::Rect{0, 0, 60, 30});
        button->addTarget(target, method, ui::ControlEvent::TouchUpInside);
        return button->actionKinds(ui::ControlEvent::AllEvents);
    };
    EXPECT_EQ(bound(&SpokenNameTarget::open), bound(&SpokenNameTarget::open));
    EXPECT_NE(bound(&SpokenNameTarget::open), bound(&SpokenNameTarget::close));

    // One lambda for every row; another lambda elsewhere.
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 2; ++row) {
        auto box = ui::make<ui::Button>(ui::Rect{0, 0, 30, 30});
        // The captured row differs (0, then 1) but both closures come from one lambda expression
        // and so have one type; their kinds must match despite the different values.
        box->addAction(ui::ControlEvent::TouchUpInside, [row](ui::Control& sender) { sender.setTag(row); });
        rows.push_back(box->actionKinds(ui::ControlEvent::TouchUpInside));
    }
    auto other = ui::make<ui::Button>(ui::Rect{0, 0, 30, 30});
    // Written much like the one above, yet each lambda expression has its own type in C++, so its
    // kind must differ.
    other->addAction(ui::ControlEvent::TouchUpInside, [](ui::Control& sender) { sender.setTag(9); });
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_NE(rows[0], other->actionKinds(ui::ControlEvent::TouchUpInside));
    EXPECT_TRUE(other->actionKinds(ui::ControlEvent::ValueChanged).empty()) << "only the events asked about";
}

}  // namespace
