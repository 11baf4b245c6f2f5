#include "chat/ReceivedImageview.h"

#include <algorithm>

#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"

namespace lumesca {

void ReceivedImageview::init() {
    ui::ImageView::init();
    setUserInteractionEnabled(true);
    btn_ = ui::make<ui::Button>(ui::Rect{0, 0, frame().width(), frame().height()});
    btn_->setBackgroundColor(ui::Color::clear());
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
    const auto listener = m_delegate.lock();
    if (!listener) {
        return;
    }
    if (m_strImageUrl.empty()) {
        LOG_DEBUG("expandImage");
        listener->hideKeyboard();
        return;
    }
    const auto found = std::find(ImageArr.begin(), ImageArr.end(), m_strToidenti);
    listener->onSeeCurrentImageIdBigPicArray_andIndex(ImageArr,
                                                      static_cast<std::size_t>(found - ImageArr.begin()));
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
