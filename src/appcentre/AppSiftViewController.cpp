/*
 * Builds a filter screen of three option groups and keeps the chosen values as text for whoever
 * reads them. A tap, the reset button and the rebuilding of the view all go through
 * resetButtonWithTag, which updates the stored text, the remembered tag and the highlighting
 * together. Confirming passes no values along: it runs the completion, which has to read them from
 * the getters, and then leaves the screen.
 */
#include "appcentre/AppSiftViewController.h"

#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kSiftMargin = 10;
constexpr double kSiftRowHeight = 30;
constexpr double kSiftOptionWidth = 70;
constexpr double kSiftCornerRadius = 5;

ui::Color siftAccent() {
    return ui::Color::hex("E2895B");
}

}  // namespace

void AppSiftViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    double y = kNavigationBarHeight + kSiftMargin;
    // Tag 11 is left out on purpose of the numbering: the stored text is the tag's distance from
    // 10, so these options give "0", "2", "3" and "4". Renumbering the tags changes what is sent.
    addGroup("上线时间", {{10, "全部"}, {12, "一周内"}, {13, "一月内"}, {14, "三月内"}}, y);
    addGroup("适用对象", {{100, "全部"}, {101, "教师"}, {102, "家长"}, {103, "学生"}}, y);
    addGroup("收费方式", {{1000, "全部"}, {1001, "免费"}, {1002, "包月"}, {1003, "按次"}}, y);

    const double width = ui::Screen::main().width();
    // Three margins frame two equal buttons: a width of 320 gives 145 each, with confirm running
    // from 165 to 310.
    const double buttonWidth = (width - 3 * kSiftMargin) / 2;
    // Reset outlined, confirm filled, both in the accent of the chosen options, so each title reads.
    auto reset = ui::make<ui::Button>(ui::Rect{kSiftMargin, y + kSiftMargin, buttonWidth, 40});
    reset->setTitle("重置");
    reset->setTitleColor(siftAccent());
    reset->setBorderWidth(1);
    reset->setBorderColor(siftAccent());
    reset->setCornerRadius(kSiftCornerRadius);
    // The view holds the buttons and the buttons hold these handlers, so a strong pointer here
    // would keep the controller alive through its own view.
    const std::weak_ptr<AppSiftViewController> weak = selfAs(this);
    reset->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto sift = weak.lock()) {
            sift->resetAction();
        }
    });
    view()->addSubview(reset);
    auto confirm =
        ui::make<ui::Button>(ui::Rect{2 * kSiftMargin + buttonWidth, y + kSiftMargin, buttonWidth, 40});
    confirm->setTitle("确定");
    confirm->setTitleColor(ui::Color::white());
    confirm->setBackgroundColor(siftAccent());
    confirm->setCornerRadius(kSiftCornerRadius);
    confirm->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto sift = weak.lock()) {
            sift->confirmAction();
        }
    });
    view()->addSubview(confirm);
    // Has to follow the addGroup calls, since highlighting reaches only buttons that already
    // exist. Each call writes the same tag back into its own slot, so changing the array during
    // the loop is harmless.
    for (int tag : chosenTags_) {
        resetButtonWithTag(tag);
    }
}

// Moves y past the heading and the option row, 70 in all, so the next group or the bottom buttons
// start below. Four options start at 10, 90, 170 and 250 and end at 320.
void AppSiftViewController::addGroup(const std::string& heading,
                                     const std::vector<std::pair<int, std::string>>& options, double& y) {
    auto label = ui::make<ui::Label>(ui::Rect{kSiftMargin, y, 200, kSiftRowHeight});
    label->setText(heading);
    label->setFont(ui::Font::system(15));
    view()->addSubview(label);
    y += kSiftRowHeight;
    double x = kSiftMargin;
    for (const auto& [tag, title] : options) {
        auto option = ui::make<ui::Button>(ui::Rect{x, y, kSiftOptionWidth, kSiftRowHeight});
        option->setTag(tag);
        option->setTitle(title);
        option->setTitleColor(ui::Color::darkGray());
        option->setTitleColor(siftAccent(), ui::ControlState::Selected);
        option->addTarget(selfAs(this), &AppSiftViewController::itemSelected, ui::ControlEvent::TouchUpInside);
        view()->addSubview(option);
        optionButtons_.push_back(option);
        x += kSiftOptionWidth + kSiftMargin;
    }
    y += kSiftRowHeight + kSiftMargin;
}

void AppSiftViewController::resetButtonWithTag(int tag) {
    if (tag >= kFirstPeriodTag && tag <= kLastPeriodTag) {
        period_ = std::to_string(tag - kFirstPeriodTag);
        chosenTags_[0] = tag;
        markSelected(kFirstPeriodTag, kLastPeriodTag, tag);
    } else if (tag >= kFirstUserTypeTag && tag <= kLastUserTypeTag) {
        // The last two options mean the same audience to the server.
        static constexpr std::array<const char*, 4> kSiftUserTypeValues{"0", "1", "3", "3"};
        userType_ = kSiftUserTypeValues[static_cast<std::size_t>(tag - kFirstUserTypeTag)];
        // The tag is remembered besides the text because 102 and 103 both store "3", which could
        // not tell which button to highlight.
        chosenTags_[1] = tag;
        markSelected(kFirstUserTypeTag, kLastUserTypeTag, tag);
    } else if (tag >= kFirstPayStateTag && tag <= kLastPayStateTag) {
        payState_ = std::to_string(tag - kFirstPayStateTag);
        chosenTags_[2] = tag;
        markSelected(kFirstPayStateTag, kLastPayStateTag, tag);
    }
}

void AppSiftViewController::markSelected(int firstTag, int lastTag, int chosen) {
    for (const auto& option : optionButtons_) {
        // The range test keeps the other groups' choices untouched, while setting every button
        // within it clears the previous choice.
        if (option->tag() >= firstTag && option->tag() <= lastTag) {
            option->setSelected(option->tag() == chosen);
        }
    }
}

void AppSiftViewController::itemSelected(ui::Control& sender) {
    resetButtonWithTag(sender.tag());
}

// Changes the values and the highlighting only; the completion waits for confirm.
void AppSiftViewController::resetAction() {
    for (int tag : {kFirstPeriodTag, kFirstUserTypeTag, kFirstPayStateTag}) {
        resetButtonWithTag(tag);
    }
}

void AppSiftViewController::confirmAction() {
    // The completion runs before the pop and is optional; without one, confirming just closes the
    // screen.
    if (siftCompletionBlock) {
        siftCompletionBlock();
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
