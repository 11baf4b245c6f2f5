/*
 * Builds a form row from parts that are created on first use and sized from the row's frame at
 * that moment, so the row needs its final size beforehand. The factories all go through build,
 * which adds the parts and hides an icon or button that has no image; the specialised rows then
 * adjust the finished row. The text field takes its place from the separator and the button, and
 * the two hide switches shift or resize it by a difference, so each must act only on a real
 * change.
 */
#include "account/LoginTextView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

const ui::Color& loginRowLineColor() {
    static const ui::Color color = ui::Color::hex("D5D5D5");
    return color;
}

}  // namespace

std::shared_ptr<LoginTextView>
LoginTextView::initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
    ui::Rect frame, ui::ImagePtr iconImage, ui::ImagePtr buttonImage, ui::ImagePtr selectedButtonImage,
    const std::string& placeholder) {
    auto row = ui::make<LoginTextView>(frame);
    row->build(std::move(iconImage), std::move(buttonImage), std::move(selectedButtonImage), placeholder);
    return row;
}

// With no images given, build hides both the icon and the right button, and the field spreads over
// the space they leave.
std::shared_ptr<LoginTextView> LoginTextView::initWithFrame(ui::Rect frame) {
    return initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(frame, nullptr, nullptr,
                                                                               nullptr, {});
}

std::shared_ptr<LoginTextView> LoginTextView::createAccountTextViewWithFrame(ui::Rect frame) {
    auto row = initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
        frame, ui::Image::named("Login_account"), ui::Image::named("Login_downList"), nullptr,
        "Lumesca(原Skolva)帐号/手机号码");
    // The button gets its label here but no action; whoever uses the row attaches one through
    // rightButton().
    row->rightButton()->setAccessibilityLabel("历史帐号");
    row->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    return row;
}

std::shared_ptr<LoginTextView> LoginTextView::createPasswordTextViewWithFrame(ui::Rect frame) {
    auto row = initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
        frame, ui::Image::named("Login_lock"), ui::Image::named("Login_eye"), ui::Image::named("Login_eye_h"),
        "如果不知道密码，请获取密码");
    // Secure entry on and an unselected button are the matching start state that passwordChange
    // then flips together.
    row->textField()->setSecureTextEntry(true);
    row->textField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    row->setTopLineHidden(true);
    row->rightButton()->setAccessibilityLabel("显示密码");
    row->rightButton()->addTarget(row, &LoginTextView::passwordChange, ui::ControlEvent::TouchUpInside);
    return row;
}

std::shared_ptr<LoginTextView> LoginTextView::createCodeTextViewWithFrame(ui::Rect frame) {
    auto row = initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
        frame, ui::Image::named("Login_code"), nullptr, nullptr, "请输入短信验证码");
    row->setTopLineHidden(true);
    row->textField()->setKeyboardType(ui::KeyboardType::NumberPad);
    // Runs after build, which hid the button because this row passes no button image;
    // setCodeButton shows it again.
    row->setCodeButton();
    return row;
}

std::shared_ptr<LoginTextView> LoginTextView::createSelectTextViewWithFrame(ui::Rect frame) {
    auto row = initWithFrame(frame);
    // The field lies above the button and overlaps it in this row, so it must not take touches if
    // taps are to reach the button.
    row->textField()->setUserInteractionEnabled(false);
    row->setSelectButton();
    return row;
}

std::optional<ui::Font> LoginTextView::smallScreenFieldFont() {
    const double screenHeight = ui::Screen::main().height();
    // Only these two exact heights count as small; a height of 667, for example, returns nothing
    // and the field's font is left alone.
    if (screenHeight == 480 || screenHeight == 568) {
        return ui::Font::system(14);
    }
    return std::nullopt;
}

void LoginTextView::build(ui::ImagePtr iconImage, ui::ImagePtr buttonImage, ui::ImagePtr selectedButtonImage,
                          const std::string& placeholder) {
    setBackgroundColor(ui::Color::white());
    addSubview(topLine());
    addSubview(bottomLine());
    addSubview(icon());
    addSubview(sepLine());
    addSubview(rightButton());
    // Added last, the field ends up above the button, which matters in rows where their frames
    // overlap.
    addSubview(textField());
    if (iconImage) {
        // Works because the icon still counts as shown here; setIconImage ignores an image while
        // the icon is hidden.
        setIconImage(std::move(iconImage));
    } else {
        setIsIconHidden(true);
    }
    if (buttonImage) {
        rightButton()->setImage(std::move(buttonImage));
    } else {
        setIsRightHidden(true);
    }
    if (selectedButtonImage) {
        rightButton()->setImage(std::move(selectedButtonImage), ui::ControlState::Selected);
    }
    textField()->setPlaceholder(placeholder);
}

const std::shared_ptr<ui::View>& LoginTextView::topLine() {
    if (!topLine_) {
        topLine_ = ui::make<ui::View>(ui::Rect{0, 0, frame().width(), 1});
        topLine_->setBackgroundColor(loginRowLineColor());
    }
    return topLine_;
}

const std::shared_ptr<ui::View>& LoginTextView::bottomLine() {
    if (!bottomLine_) {
        const ui::Rect row = frame();
        bottomLine_ = ui::make<ui::View>(ui::Rect{0, row.height() - 1, row.width(), 1});
        bottomLine_->setBackgroundColor(loginRowLineColor());
    }
    return bottomLine_;
}

const std::shared_ptr<ui::ImageView>& LoginTextView::icon() {
    if (!icon_) {
        // Centred vertically: in a row 50 high the top is (50 - 24) / 2 = 13.
        icon_ = ui::make<ui::ImageView>(
            ui::Rect{kIconLeft, (frame().height() - kIconSide) / 2, kIconSide, kIconSide});
    }
    return icon_;
}

const std::shared_ptr<ui::View>& LoginTextView::sepLine() {
    if (!sepLine_) {
        // Going through icon() creates the icon if needed, so the separator can be asked for
        // first. The icon spans 15 to 39, which puts the separator at 54 to 54.5 and the start of
        // the field at 64.5.
        const ui::Rect iconFrame = icon()->frame();
        sepLine_ = ui::make<ui::View>(ui::Rect{iconFrame.maxX() + 15, 10, 0.5, frame().height() - 20});
        sepLine_->setBackgroundColor(loginRowLineColor());
    }
    return sepLine_;
}

const std::shared_ptr<ui::Button>& LoginTextView::rightButton() {
    if (!rightButton_) {
        const ui::Rect row = frame();
        rightButton_ = ui::make<ui::Button>(
            ui::Rect{row.width() - 34, (row.height() - kIconSide) / 2, kIconSide, kIconSide});
    }
    return rightButton_;
}

double LoginTextView::fieldStartAfterSeparator() {
    return sepLine()->frame().maxX() + kFieldGap;
}

const std::shared_ptr<ui::TextField>& LoginTextView::textField() {
    if (!textField_) {
        const ui::Rect row = frame();
        const double x = fieldStartAfterSeparator();
        const double buttonWidth = rightButton()->frame().width();
        // The field ends where the button begins. In a row 300 wide it starts at 64.5 and is 300 -
        // 64.5 - 34 = 201.5 wide, so it ends at 266, the button's left edge.
        textField_ = ui::make<ui::TextField>(
            ui::Rect{x, 0, row.width() - x - (buttonWidth + kFieldGap), row.height()});
        textField_->setTextAlignment(ui::TextAlignment::Left);
        textField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        if (auto font = smallScreenFieldFont()) {
            textField_->setFont(*font);
        }
        textField_->setDelegate(selfAs(this));
    }
    return textField_;
}

void LoginTextView::setCodeButton() {
    const ui::Rect row = frame();
    const double width = row.width();
    const auto& button = rightButton();
    // The button takes a quarter of the row and keeps 10 points from the right edge: in a row 300
    // wide it is 75 wide and starts at 215.
    button->setFrame({width - 10 - width / 4, 10, width / 4, row.height() - 20});
    ui::Rect field = textField()->frame();
    // The width is set outright and not adjusted, which also cancels the widening done when build
    // hid the button. For a row 300 wide it is 300 - 64.5 - 95 = 140.5, so the field ends at 205,
    // 10 points before the button. The sum counts on a visible icon.
    field.size.width = width - fieldStartAfterSeparator() - (width / 4 + 20);
    textField()->setFrame(field);

    const ui::Color green = ui::Color::hex("62CE8F");
    button->setTitle("获取验证码");
    button->setTitleColor(green);
    button->titleLabel()->setFont(ui::Font::system(13));
    button->setCornerRadius(5);
    button->setBorderWidth(1);
    button->setBorderColor(green);
    button->setHidden(false);
    // Set directly, because setIsRightHidden(false) would also take the button's width off the
    // field that was just sized.
    isRightHidden_ = false;
}

void LoginTextView::setSelectButton() {
    const ui::Rect row = frame();
    const ui::Color grey = ui::Color::hex("CFCFD3");
    // The arrow is made once, so a repeated call adds no second one. It picks up isHiddenArrow_
    // here, which lets setIsHiddenArrow be called before the arrow exists.
    if (!arrow_) {
        arrow_ = ui::make<ui::ImageView>(ui::Rect{row.width() - 23, (row.height() - 13) / 2, 8, 13});
        arrow_->setImage(ui::Image::named("cona_right"));
        arrow_->setHidden(isHiddenArrow_);
        addSubview(arrow_);
    }
    const auto& button = rightButton();
    // The button ends 10 points before the arrow: in a row 300 wide the arrow starts at 277 and
    // the button covers 0 to 267. The field's frame is left as it was.
    button->setFrame({0, 0, arrow_->frame().minX() - 10, row.height()});
    button->setHidden(false);
    isRightHidden_ = false;
    button->titleLabel()->setFont(textField()->font());
    button->setTitleColor(grey);
    button->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
}

void LoginTextView::passwordChange(ui::Control& button) {
    button.setSelected(!button.isSelected());
    // Reads the state after the flip, so a first tap selects the eye and makes the password
    // readable.
    textField()->setSecureTextEntry(!button.isSelected());
}

bool LoginTextView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

std::string LoginTextView::text() {
    // This is the field's text only; a choice shown as the button's title in a select row is not
    // returned.
    return textField()->text();
}

void LoginTextView::setText(std::string text) {
    textField()->setText(std::move(text));
}

void LoginTextView::setIconImage(ui::ImagePtr image) {
    // A null image, or one set while the icon is hidden, is dropped and not remembered, so show
    // the icon before setting its image.
    if (image && !isIconHidden_) {
        iconImage_ = std::move(image);
        icon()->setImage(iconImage_);
    }
}

void LoginTextView::setIsIconHidden(bool hidden) {
    // Without this check a repeated call would add or subtract the shift a second time.
    if (hidden == isIconHidden_) {
        return;
    }
    isIconHidden_ = hidden;
    icon()->setHidden(hidden);
    sepLine()->setHidden(hidden);
    // The shift is 64.5 - 15 = 49.5. Hiding moves the field's left edge to 15 and widens it by the
    // same 49.5, so its right edge stays put; showing undoes both.
    const double shift = fieldStartAfterSeparator() - kIconLeft;
    ui::Rect field = textField()->frame();
    field.origin.x = hidden ? kIconLeft : fieldStartAfterSeparator();
    field.size.width += hidden ? shift : -shift;
    textField()->setFrame(field);
}

void LoginTextView::setIsRightHidden(bool hidden) {
    if (hidden == isRightHidden_) {
        return;
    }
    isRightHidden_ = hidden;
    rightButton()->setHidden(hidden);
    const double buttonWidth = rightButton()->frame().width();
    ui::Rect field = textField()->frame();
    // Uses the button's present width. With the plain 24 wide button in a row 300 wide, hiding it
    // moves the field's end from 266 to 290.
    field.size.width += hidden ? buttonWidth : -buttonWidth;
    textField()->setFrame(field);
}

void LoginTextView::setTopLineHidden(bool hidden) {
    topLineHidden_ = hidden;
    topLine()->setHidden(hidden);
}

void LoginTextView::setBottomLineHidden(bool hidden) {
    bottomLineHidden_ = hidden;
    bottomLine()->setHidden(hidden);
}

void LoginTextView::setIsHiddenArrow(bool hidden) {
    isHiddenArrow_ = hidden;
    if (arrow_) {
        arrow_->setHidden(hidden);
    }
}

}  // namespace lumesca
