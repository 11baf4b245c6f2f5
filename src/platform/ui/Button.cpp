#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

Button::Button(Rect frame, ButtonType type) : Control(frame), type_(type) {}

void Button::init() {
    Control::init();
    imageView_ = make<ImageView>();
    titleLabel_ = make<Label>();
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    titleColors_[ControlState::Normal] =
        type_ == ButtonType::System ? Color::rgb(0, 122, 255) : Color::white();
    refresh();
}

template <class Value>
std::optional<Value> Button::lookup(const std::map<ControlState, Value>& values, ControlState state) {
    if (const auto found = values.find(state); found != values.end()) {
        return found->second;
    }
    // A combined state falls back to its strongest single part, then to normal.
    for (const auto part : {ControlState::Disabled, ControlState::Selected, ControlState::Highlighted}) {
        if ((static_cast<std::uint32_t>(state) & static_cast<std::uint32_t>(part)) != 0) {
            if (const auto found = values.find(part); found != values.end()) {
                return found->second;
            }
        }
    }
    if (const auto found = values.find(ControlState::Normal); found != values.end()) {
        return found->second;
    }
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    refresh();
}

std::optional<std::string> Button::title(ControlState state) const {
    return lookup(titles_, state);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
    if (title) {
        attributedTitles_[state] = std::move(*title);
    } else {
        attributedTitles_.erase(state);
    }
    refresh();
}

std::optional<AttributedString> Button::attributedTitle(ControlState state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    refresh();
}

Color Button::titleColor(ControlState state) const {
    return lookup(titleColors_, state).value_or(Color::white());
}

void Button::setImage(ImagePtr image, ControlState state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    refresh();
}

ImagePtr Button::image(ControlState state) const {
    return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    if (image) {
        backgroundImages_[state] = std::move(image);
    } else {
        backgroundImages_.erase(state);
    }
    refresh();
}

ImagePtr Button::backgroundImage(ControlState state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

std::string Button::currentTitle() const {
    if (const auto attributed = attributedTitle(state())) {
        return attributed->string();
    }
    return title(state()).value_or(std::string());
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    refresh();
}

void Button::refresh() {
    if (!titleLabel_) {
        return;
    }
    if (const auto attributed = attributedTitle(state())) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(title(state()).value_or(std::string()));
    }
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
    setNeedsLayout();
}

void Button::layoutSubviews() {
    const Rect content = bounds().insetBy(contentInsets_);
    const Size imageSize = imageView_->sizeThatFits({});
    const Size titleSize = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({});
    const double imageWidth = std::min(imageSize.width, content.width());
    const double titleWidth = std::min(titleSize.width, std::max(0.0, content.width() - imageWidth));
    double x = content.x() + (content.width() - imageWidth - titleWidth) / 2;
    const Rect imageFrame{x, content.midY() - imageSize.height / 2, imageWidth, imageSize.height};
    imageView_->setFrame(imageFrame.insetBy(imageInsets_));
    x += imageWidth;
    const Rect titleFrame{x, content.midY() - titleSize.height / 2, titleWidth, titleSize.height};
    titleLabel_->setFrame(titleFrame.insetBy(titleInsets_));
}

Size Button::sizeThatFits(Size) const {
    const Size imageSize = imageView_->sizeThatFits({});
    const Size titleSize = titleLabel_->sizeThatFits({});
    return {
        std::ceil(imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right),
        std::ceil(std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom)};
}

void Button::drawContent(Canvas& canvas) const {
    if (const auto background = currentBackgroundImage()) {
        canvas.drawImage(bounds(), *background);
    }
}

}  // namespace ui
