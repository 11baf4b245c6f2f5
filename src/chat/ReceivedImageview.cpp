#include "chat/ReceivedImageview.h"

#include <algorithm>

#include "chat/ExpanedImageView.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace lumesca {

void ReceivedImageview::init() {
    ui::ImageView::init();
    setUserInteractionEnabled(true);
    btn_ = ui::make<ui::Button>(ui::Rect{0, 0, frame().width(), frame().height()});
    btn_->setBackgroundColor(ui::Color::clear());
    btn_->setAccessibilityLabel("图片");
    std::weak_ptr<ReceivedImageview> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) {
            self->imageTouched();
        }
    });
    btn_->addGestureRecognizer(tap);
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->addTarget(selfAs(this), &ReceivedImageview::longPress);
    press->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(selfAs(this)));
    btn_->addGestureRecognizer(press);
    addSubview(btn_);
}

void ReceivedImageview::setNewFrame(ui::Rect frame) {
    setFrame(frame);
    btn_->setFrame({0, 0, frame.width(), frame.height()});
}

void ReceivedImageview::imageTouched() {
    LOG_DEBUG("imageTouched");
    if (m_strImageUrl.empty()) {
        expandImage();
        return;
    }
    const auto listener = m_delegate.lock();
    if (!listener) {
        return;
    }
    const auto found = std::find(ImageArr.begin(), ImageArr.end(), m_strToidenti);
    listener->onSeeCurrentImageIdBigPicArray_andIndex(ImageArr,
                                                      static_cast<std::size_t>(found - ImageArr.begin()));
}

void ReceivedImageview::expandImage() {
    LOG_DEBUG("expandImage");
    const ui::Screen& screen = ui::Screen::main();
    auto expanded = ui::make<ExpanedImageView>(ui::Rect{0, 20, screen.width(), screen.height() - 20});
    ui::ImagePtr picture;
    if (!m_origianPicturePath.empty()) {
        if (auto bitmap = LocalImageHelper::getImageWithPath(m_origianPicturePath)) {
            picture = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*bitmap)));
        }
    }
    expanded->setImage(picture ? picture : image());
    if (const auto listener = m_delegate.lock()) {
        listener->hideKeyboard();
    }
    if (const auto window = ui::Window::keyWindow()) {
        window->addSubview(expanded);
    }
}

void ReceivedImageview::longPress(ui::GestureRecognizer& recognizer) {
    LOG_DEBUG("longPress");
    if (recognizer.state() != ui::GestureState::Began) {
        return;
    }
    if (const auto listener = m_delegate.lock()) {
        listener->longPressedInReceivedImageview();
    }
}

}  // namespace lumesca
