#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ImageView;
}  // namespace ui

namespace lumesca {

// The white input row of the account screens: an icon, a thin separator, a text field and an optional
// button on the right, between two hairlines. Its parts are made on first use, so the switches below can be
// set in any order. The row is the delegate of its own text field.
class LoginTextView : public ui::View, public ui::TextFieldDelegate {
  public:
    static std::shared_ptr<LoginTextView> initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
        ui::Rect frame, ui::ImagePtr iconImage, ui::ImagePtr buttonImage, ui::ImagePtr selectedButtonImage,
        const std::string& placeholder);
    static std::shared_ptr<LoginTextView> initWithFrame(ui::Rect frame);

    // The four ready-made rows.
    static std::shared_ptr<LoginTextView> createAccountTextViewWithFrame(ui::Rect frame);
    static std::shared_ptr<LoginTextView> createPasswordTextViewWithFrame(ui::Rect frame);
    static std::shared_ptr<LoginTextView> createCodeTextViewWithFrame(ui::Rect frame);
    static std::shared_ptr<LoginTextView> createSelectTextViewWithFrame(ui::Rect frame);

    using ui::View::View;

    const std::shared_ptr<ui::TextField>& textField();
    const std::shared_ptr<ui::Button>& rightButton();
    const std::shared_ptr<ui::ImageView>& icon();
    const std::shared_ptr<ui::View>& sepLine();
    const std::shared_ptr<ui::View>& topLine();
    const std::shared_ptr<ui::View>& bottomLine();
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
    const ui::ImagePtr& iconImage() const { return iconImage_; }

    // The right button becomes the bordered get-code button; the screen adds its action and countdown.
    void setCodeButton();
    // The right button becomes the whole row left of a grey arrow; the screen shows the choice in its title.
    void setSelectButton();
    // The password row's eye: secure entry is on exactly while the eye is not selected.
    void passwordChange(ui::Control& button);

    std::string text();
    void setText(std::string text);

    void setIconImage(ui::ImagePtr image);
    bool isIconHidden() const { return isIconHidden_; }
    void setIsIconHidden(bool hidden);
    bool isRightHidden() const { return isRightHidden_; }
    void setIsRightHidden(bool hidden);
    bool topLineHidden() const { return topLineHidden_; }
    void setTopLineHidden(bool hidden);
    bool bottomLineHidden() const { return bottomLineHidden_; }
    void setBottomLineHidden(bool hidden);
    bool isHiddenArrow() const { return isHiddenArrow_; }
    void setIsHiddenArrow(bool hidden);

    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    static constexpr double kIconSide = 24;
    static constexpr double kIconLeft = 15;
    static constexpr double kFieldGap = 10;

    void build(ui::ImagePtr iconImage, ui::ImagePtr buttonImage, ui::ImagePtr selectedButtonImage,
               const std::string& placeholder);
    // Where the text field starts when the icon shows: after the separator and a gap.
    double fieldStartAfterSeparator();
    // Short screens get a smaller input font; others keep the text field's own.
    static std::optional<ui::Font> smallScreenFieldFont();

    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::View> sepLine_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::ImageView> arrow_;
    ui::ImagePtr iconImage_;
    bool isIconHidden_ = false;
    bool isRightHidden_ = false;
    bool isHiddenArrow_ = false;
    bool topLineHidden_ = false;
    bool bottomLineHidden_ = false;
};

}  // namespace lumesca
