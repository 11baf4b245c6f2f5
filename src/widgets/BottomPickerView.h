#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

namespace lumesca {

// The owner of the sheet: it supplies the picker's rows and hears the toolbar's two buttons.
class BottomPickerViewDelegate : public ui::PickerViewDelegate, public ui::PickerViewDataSource {
  public:
    virtual void actionDone() = 0;
    virtual void actionCancle() = 0;
};

// A sheet that slides up from the bottom of the screen: a toolbar ("取消", a title, "确定") above a
// spinning picker whose rows the delegate supplies. The sheet stays until its owner dismisses it.
class BottomPickerView : public ui::View {
  public:
    static constexpr double kToolBarHeight = 44;
    static constexpr double kPickerHeight = 216;
    static constexpr double kSlideDuration = 0.25;

    // A new sheet covering the screen, transparent, with the title in its toolbar.
    static std::shared_ptr<BottomPickerView> styleDefault(const std::string& title);

    using View::View;

    // Keeps the delegate and makes it the picker's delegate and data source.
    void setDelegate(const std::shared_ptr<BottomPickerViewDelegate>& delegate);
    std::shared_ptr<BottomPickerViewDelegate> delegate() const { return delegate_.lock(); }

    // Over the key window, sliding up and dimming the screen behind it; the owner is the screen that
    // shows the sheet.
    void show(const std::shared_ptr<ui::ViewController>& owner);
    // Slides down and clears the dimming, then goes away.
    void dismiss(const std::shared_ptr<ui::ViewController>& owner);

    void selectRow_inComponent_animated(int row, int component, bool animated);
    int selectedRowInComponent(int component) const;

    // The toolbar's buttons.
    void actionDone();
    void actionCancle();

    const std::shared_ptr<ui::View>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    static ui::Color toolBarColor();
    static ui::Color textColorNormal();
    static ui::Color textColorPressed();
    static ui::Color pickerBgColor() { return textColorPressed(); }

  private:
    void build(const std::string& title);
    std::shared_ptr<ui::Button> makeToolBarButton(const std::string& title, ui::Rect frame,
                                                  void (BottomPickerView::*action)());

    std::weak_ptr<BottomPickerViewDelegate> delegate_;
    std::shared_ptr<ui::View> toolBar_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> doneButton_;
};

}  // namespace lumesca
