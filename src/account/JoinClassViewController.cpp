/*
 * Turns a two-entry table into tappable rows and pushes the screen that belongs to the tapped one.
 * viewDidLoad clears the choices in the shared RegisterModel before it lays out the rows, so the
 * next screen starts from a cleared record. A row's tag is its table position plus
 * kClassCodeRowTag, and btnClicked tells the rows apart by that tag alone, so table order and tag
 * constants must agree.
 */
#include "account/JoinClassViewController.h"

#include <array>

#include "account/ChooseJoinViewController.h"
#include "account/JoinClassButton.h"
#include "account/RegisterModel.h"
#include "account/SmsCodeViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(JoinClassViewController)

namespace {

constexpr double kJoinChoiceRowRatio = 0.133;
constexpr double kJoinChoiceGap = 10;

struct JoinChoiceEntry {
    const char* icon;
    const char* title;
    const char* tip;
};

// Order matters: entry 0 gets tag 100 (kClassCodeRowTag) and entry 1 gets tag 101 (kSearchRowTag).
// Swapping the entries would swap the screens they open.
constexpr std::array<JoinChoiceEntry, 2> kJoinChoiceEntries{{
    {"Register_book", "通过班级码方式加入",
     "班级码为班级内教师或家长发送的一串邀请码,您可以通过输入邀请码快速加入到某个班级"},
    {"Register_star", "查找班级方式加入", "您可以根据孩子所在的学校、年级、班级选择加入"},
}};

}  // namespace

void JoinClassViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("加入班级");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // Grades, classes or subjects chosen in an earlier pass must not be sent for this one.
    RegisterModel::shared().clearChoices();
    setButtons();
}

// Built on first use with y = 0; setButtons moves it once the rows' bottom edge is known.
const std::shared_ptr<ui::Label>& JoinClassViewController::tipLabel() {
    if (!tipLabel_) {
        tipLabel_ = ui::make<ui::Label>(ui::Rect{(ui::Screen::main().width() - 150) / 2, 0, 150, 20});
        tipLabel_->setText("请选择加入班级方式");
        tipLabel_->setTextColor(ui::Color::lightGray());
        tipLabel_->setFont(ui::Font::system(15));
        view()->addSubview(tipLabel_);
    }
    return tipLabel_;
}

void JoinClassViewController::setButtons() {
    const double width = ui::Screen::main().width();
    const double rowHeight = kJoinChoiceRowRatio * ui::Screen::main().height();
    double lastRowBottom = kNavigationBarHeight;
    for (std::size_t index = 0; index < kJoinChoiceEntries.size(); ++index) {
        const auto& entry = kJoinChoiceEntries[index];
        // On a screen 1000 high a row is 133 high, so the rows start 10 and 153 below the
        // navigation bar.
        const double top =
            kNavigationBarHeight + kJoinChoiceGap + static_cast<double>(index) * (kJoinChoiceGap + rowHeight);
        auto row = JoinClassButton::initWithFrame({15, top, width - 30, rowHeight});
        row->setImageName(entry.icon);
        row->setTitle(entry.title);
        row->setTip(entry.tip);
        row->setTag(kClassCodeRowTag + static_cast<int>(index));
        row->addTarget(selfAs(this), &JoinClassViewController::btnClicked, ui::ControlEvent::TouchUpInside);
        view()->addSubview(row);
        // After the loop this holds the bottom of the last row, which places the tip label 30
        // below it.
        lastRowBottom = row->frame().maxY();
    }
    auto frame = tipLabel()->frame();
    frame.origin.y = lastRowBottom + 30;
    tipLabel()->setFrame(frame);
}

void JoinClassViewController::btnClicked(ui::Control& sender) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    std::shared_ptr<ui::ViewController> next;
    if (sender.tag() == kClassCodeRowTag) {
        next = SmsCodeViewController::initWithClassCode();
    } else if (sender.tag() == kSearchRowTag) {
        next = ui::make<ChooseJoinViewController>();
    }
    // A tag that matches neither row leaves next null, and nothing is pushed.
    if (next) {
        navigation->pushViewController(next, true);
    }
}

}  // namespace lumesca
