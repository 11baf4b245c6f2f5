#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class LeftAlignAlertView;

class LeftAlignAlertViewDelegate {
  public:
    virtual ~LeftAlignAlertViewDelegate() = default;
    virtual void leftAlertView_clickedButtonAtIndex(LeftAlignAlertView& /*alert*/, int /*index*/) {}
};

// An alert of the app's own: a title, a wrapped message and a column (or, for two, a row) of buttons on a
// white panel over a dimmed screen. The pressed button's index goes to the delegate and the button block,
// then the alert goes away. The message is centred unless the alignment is set.
class LeftAlignAlertView : public ui::View {
  public:
    using ButtonBlock = std::function<void(int index)>;
    static constexpr double kButtonHeight = 37;

    // The cancel title is required; it is button 0, the other titles follow in order.
    LeftAlignAlertView(std::string title, std::string message,
                       std::weak_ptr<LeftAlignAlertViewDelegate> delegate, std::string cancelButtonTitle,
                       std::vector<std::string> otherButtonTitles = {});
    void init() override;

    // Attaches the alert on top of everything, without animation.
    void show();

    ui::TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(ui::TextAlignment alignment);
    void setButtonBlock(ButtonBlock block) { buttonBlock_ = std::move(block); }
    void setDelegate(std::weak_ptr<LeftAlignAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Buttons cannot be added after creation: 0, and nothing is added.
    int addButtonWithTitle(const std::string& title);
    // Always "".
    std::string buttonTitleAtIndex(int index) const;

    const std::vector<std::string>& arrOtherButtons() const { return buttonTitles_; }
    int otherButtonNum() const { return static_cast<int>(buttonTitles_.size()); }
    const std::shared_ptr<ui::View>& viewBg() const { return viewBg_; }
    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::Label>& labMessage() const { return labMessage_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    static ui::Color buttonTitleColor();
    static ui::Color lineColor();

  private:
    void build();
    std::shared_ptr<ui::Button> makeButton(int index, ui::Rect frame);
    std::shared_ptr<ui::View> makeLine(ui::Rect frame);
    void buttonPressed(ui::Control& button);

    std::string title_;
    std::string message_;
    std::weak_ptr<LeftAlignAlertViewDelegate> delegate_;
    ButtonBlock buttonBlock_;
    ui::TextAlignment textAlignment_ = ui::TextAlignment::Center;
    std::vector<std::string> buttonTitles_;
    std::shared_ptr<ui::View> viewBg_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::Label> labMessage_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace lumesca
