#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Control;
class GestureRecognizer;
class Label;
}  // namespace ui

namespace lumesca {

class SelectButton;

// A centred pick-one box over a dimmed screen: a title and one row per option, the selected one ticked.
// Choosing an option reports its index and closes the box; a touch anywhere else closes it without a
// report.
class CustomSelectView : public ui::View {
  public:
    using ClickHandle = std::function<void(int index)>;
    static constexpr int kOptionTagBase = 100;
    static constexpr double kBoxWidth = 240;

    explicit CustomSelectView(std::string title, std::vector<std::string> buttonTitles = {});
    void init() override;

    void addButtonWithTitle(std::string title);
    void setClickHandle(ClickHandle handle) { clickHandle_ = std::move(handle); }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index) { selectedIndex_ = index; }

    // Builds the option rows and attaches the box over the screen.
    void show();

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::vector<std::string>& buttonList() const { return buttonList_; }

  private:
    void optionChosen(ui::Control& option);
    void touchedOutside(ui::GestureRecognizer& recognizer);

    std::string title_;
    std::vector<std::string> buttonList_;
    ClickHandle clickHandle_;
    int selectedIndex_ = -1;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace lumesca
