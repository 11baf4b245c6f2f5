/*
 * Builds a picker sheet in code and animates it on and off the key window. A press travels from a
 * toolbar button through a weak pointer to actionDone() or actionCancle() and on to the delegate,
 * while the picker asks the same delegate for its rows directly. Neither press closes the sheet by
 * itself; dismiss() does.
 */
#include "widgets/BottomPickerView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace lumesca {
namespace {

constexpr double kToolBarButtonWidth = 60;
// One point smaller than the system font size.
constexpr double kTitleFontSize = 13;

}  // namespace

ui::Color BottomPickerView::toolBarColor() {
    return ui::Color::rgb(240, 240, 240, 0.9);
}

ui::Color BottomPickerView::textColorNormal() {
    return ui::Color::rgb(0, 146, 255);
}

ui::Color BottomPickerView::textColorPressed() {
    return ui::Color::rgb(209, 213, 219, 0.9);
}

// Sheets must come from here: the constructor alone leaves the toolbar and picker null, and
// setDelegate(), show() and the row methods use them unchecked. build() runs on the finished view
// because it measures bounds() and gives the buttons weak pointers to the sheet.
std::shared_ptr<BottomPickerView> BottomPickerView::styleDefault(const std::string& title) {
    auto sheet = ui::make<BottomPickerView>(ui::Screen::main().bounds());
    sheet->build(title);
    return sheet;
}

void BottomPickerView::build(const std::string& title) {
    const double width = bounds().width();
    setBackgroundColor(ui::Color::clear());

    toolBar_ = ui::make<ui::View>(ui::Rect{0, 0, width, kToolBarHeight});
    toolBar_->setBackgroundColor(toolBarColor());
    cancelButton_ = makeToolBarButton("取消", {0, 0, kToolBarButtonWidth, kToolBarHeight},
                                      &BottomPickerView::actionCancle);
    doneButton_ =
        makeToolBarButton("确定", {width - kToolBarButtonWidth, 0, kToolBarButtonWidth, kToolBarHeight},
                          &BottomPickerView::actionDone);
    // The title takes what the two buttons leave: on a 375-point screen it runs from 60 to 315,
    // 255 points wide.
    labTitle_ = ui::make<ui::Label>(
        ui::Rect{kToolBarButtonWidth, 0, width - 2 * kToolBarButtonWidth, kToolBarHeight});
    labTitle_->setTextAlignment(ui::TextAlignment::Center);
    labTitle_->setTextColor(ui::Color::darkGray());
    labTitle_->setFont(ui::Font::system(kTitleFontSize));
    labTitle_->setText(title);
    toolBar_->addSubview(cancelButton_);
    toolBar_->addSubview(labTitle_);
    toolBar_->addSubview(doneButton_);
    addSubview(toolBar_);

    pickerView_ = ui::make<ui::PickerView>(ui::Rect{0, kToolBarHeight, width, kPickerHeight});
    pickerView_->setBackgroundColor(pickerBgColor());
    addSubview(pickerView_);
}

std::shared_ptr<ui::Button> BottomPickerView::makeToolBarButton(const std::string& title, ui::Rect frame,
                                                                void (BottomPickerView::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(textColorNormal());
    button->setTitleColor(textColorPressed(), ui::ControlState::Highlighted);
    // The sheet owns the button and the button owns this closure, so a strong pointer here would
    // form a cycle that keeps the sheet alive for good.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<BottomPickerView>(selfAs(this)), action](ui::Control&) {
                          if (const auto sheet = weak.lock()) {
                              ((*sheet).*action)();
                          }
                      });
    return button;
}

void BottomPickerView::setDelegate(const std::shared_ptr<BottomPickerViewDelegate>& delegate) {
    delegate_ = delegate;
    pickerView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(delegate));
    pickerView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(delegate));
    // The rows come from the new data source, so the picker is told to ask again once both links
    // are set. The links are weak: the caller must keep the delegate alive.
    pickerView_->reloadAllComponents();
}

void BottomPickerView::show(const std::shared_ptr<ui::ViewController>&) {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    window->addSubview(selfAs(this));
    window->bringSubviewToFront(selfAs(this));
    const double screenHeight = ui::Screen::main().height();
    // Both parts start just below the screen's edge, stacked as they will appear. They are placed
    // afresh at each call, since dismiss() leaves them both at the same y.
    toolBar_->setFrame({0, screenHeight, toolBar_->bounds().width(), kToolBarHeight});
    pickerView_->setFrame({0, screenHeight + kToolBarHeight, pickerView_->bounds().width(), kPickerHeight});
    View::animate(kSlideDuration, [this, screenHeight] {
        setBackgroundColor(ui::Color::darkGray().withAlpha(0.5));
        // On an 800-point screen the toolbar rises to 540, and the picker, placed from the
        // toolbar's new bottom edge, to 584, ending at 800. The toolbar must therefore be moved
        // first.
        const double top = screenHeight - (kPickerHeight + kToolBarHeight);
        toolBar_->setFrame({0, top, toolBar_->bounds().width(), kToolBarHeight});
        pickerView_->setFrame({0, toolBar_->frame().maxY(), pickerView_->bounds().width(), kPickerHeight});
    });
}

void BottomPickerView::dismiss(const std::shared_ptr<ui::ViewController>&) {
    const double screenHeight = ui::Screen::main().height();
    View::animate(
        kSlideDuration,
        [this, screenHeight] {
            setBackgroundColor(ui::Color::clear());
            for (const auto& part : subviews()) {
                ui::Rect frame = part->frame();
                frame.origin.y = screenHeight;
                part->setFrame(frame);
            }
        },
        [weak = std::weak_ptr<BottomPickerView>(selfAs(this))](bool) {
            // The sheet leaves its superview only once the slide has ended; removed earlier, it
            // would vanish without sliding.
            if (const auto sheet = weak.lock()) {
                sheet->removeFromSuperview();
            }
        });
}

void BottomPickerView::selectRow_inComponent_animated(int row, int component, bool animated) {
    pickerView_->selectRow(row, component, animated);
}

int BottomPickerView::selectedRowInComponent(int component) const {
    return pickerView_->selectedRow(component);
}

void BottomPickerView::actionDone() {
    if (const auto listener = delegate_.lock()) {
        listener->actionDone();
    }
}

void BottomPickerView::actionCancle() {
    if (const auto listener = delegate_.lock()) {
        listener->actionCancle();
    }
}

}  // namespace lumesca
