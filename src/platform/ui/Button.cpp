#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlaceholderPicture.h"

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

namespace {

// Where a run `length` long starts in the span [start, start + extent), as the alignment places it.
double buttonRunStart(ControlContentHorizontalAlignment alignment, double start, double extent,
                      double length) {
    switch (alignment) {
        case ControlContentHorizontalAlignment::Center:
            return start + (extent - length) / 2;
        case ControlContentHorizontalAlignment::Right:
            return start + extent - length;
        case ControlContentHorizontalAlignment::Left:
        case ControlContentHorizontalAlignment::Fill:
            break;
    }
    return start;
}

double buttonRunStart(ControlContentVerticalAlignment alignment, double start, double extent, double length) {
    switch (alignment) {
        case ControlContentVerticalAlignment::Center:
            return start + (extent - length) / 2;
        case ControlContentVerticalAlignment::Bottom:
            return start + extent - length;
        case ControlContentVerticalAlignment::Top:
        case ControlContentVerticalAlignment::Fill:
            break;
    }
    return start;
}

// A natural length cut to the room there is.
double buttonFitted(double natural, double room) {
    return std::min(natural, std::max(0.0, room));
}

}  // namespace

// As a phone lays out a button: the picture, then the title, placed as one run by the content alignment in
// the bounds less the content insets. Each piece is placed in that content area less its own insets, so a
// title or picture inset moves that piece alone: by the inset at the aligned side, by half of it centred.
// The title label's own text alignment plays no part.
void Button::layoutSubviews() {
    const Rect content = bounds().insetBy(contentInsets_);
    const Rect imageArea = content.insetBy(imageInsets_);
    const Rect titleArea = content.insetBy(titleInsets_);
    const auto across = contentHorizontalAlignment();
    const auto down = contentVerticalAlignment();
    const bool fillsAcross = across == ControlContentHorizontalAlignment::Fill;
    const bool fillsDown = down == ControlContentVerticalAlignment::Fill;
    const bool hasImage = currentImage() != nullptr;
    const bool hasTitle = !titleLabel_->text().empty();
    const Size imageSize = imageView_->sizeThatFits({});
    const Size titleSize = hasTitle ? titleLabel_->sizeThatFits({}) : Size{};

    // A picture larger than its area shrinks to it; filling, it stretches over the room the title leaves.
    const double fittedImageWidth = fillsAcross && hasImage && !hasTitle
                                        ? std::max(0.0, imageArea.width())
                                        : buttonFitted(imageSize.width, imageArea.width());
    const double imageHeight = fillsDown && hasImage ? std::max(0.0, imageArea.height())
                                                     : buttonFitted(imageSize.height, imageArea.height());
    // Where the picture and a title that fits the button alone do not fit side by side, the picture narrows
    // so the title shows whole, as on a phone; a title too long for the button anyway is cut after the
    // picture.
    const bool titleFirst = hasTitle && !fillsAcross && titleSize.width <= titleArea.width();
    const double imageWidth =
        titleFirst ? buttonFitted(fittedImageWidth, titleArea.width() - titleSize.width) : fittedImageWidth;
    const double titleRoom = std::max(0.0, titleArea.width() - imageWidth);
    const double titleWidth = fillsAcross && hasTitle ? titleRoom : std::min(titleSize.width, titleRoom);
    const double titleHeight = fillsDown && hasTitle ? std::max(0.0, titleArea.height()) : titleSize.height;
    const double runWidth = imageWidth + titleWidth;

    imageView_->setFrame({buttonRunStart(across, imageArea.x(), imageArea.width(), runWidth),
                          buttonRunStart(down, imageArea.y(), imageArea.height(), imageHeight), imageWidth,
                          imageHeight});
    titleLabel_->setFrame({buttonRunStart(across, titleArea.x(), titleArea.width(), runWidth) + imageWidth,
                           buttonRunStart(down, titleArea.y(), titleArea.height(), titleHeight), titleWidth,
                           titleHeight});
}

Size Button::sizeThatFits(Size) const {
    const Size imageSize = imageView_->sizeThatFits({});
    const Size titleSize = titleLabel_->sizeThatFits({});
    return {
        std::ceil(imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right),
        std::ceil(std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom)};
}

void Button::drawContent(Canvas& canvas) const {
    const auto background = currentBackgroundImage();
    if (background && !drawPlaceholderKeepingProportions(canvas, bounds(), *background)) {
        canvas.drawImage(bounds(), *background);
    }
}

}  // namespace ui
