/*
 * Builds a row of equally wide items, each a background picture, a button and a caption, and turns
 * touches on them into delegate calls. A tap goes to `delegate` with the button's tag, which is
 * its index; the button at index 1 also gets press, slide and cancel handlers that call
 * `voiceDelegate`. The count, pictures and names must be set before creatToolBarViewItem, which
 * reads them while building. disEnableTouchInAudioBtn can take the press handlers off again.
 */
#include "homeschool/toolBarView.h"

#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

void toolBarView::creatToolBarViewItem() {
    // A count of zero has to leave here, because the count is the divisor of the item width.
    if (toolBarBtnNumber <= 0) {
        return;
    }
    // With a width of 320 and 4 buttons, each item is 80 wide and the item at index 2 starts at
    // 160.
    const double itemWidth = bounds().size.width / static_cast<double>(toolBarBtnNumber);
    const double height = bounds().size.height;
    for (std::int64_t index = 0; index < toolBarBtnNumber; ++index) {
        const auto position = static_cast<std::size_t>(index);
        auto item = ui::make<ui::View>(ui::Rect{static_cast<double>(index) * itemWidth, 0, itemWidth, height});
        addSubview(item);
        auto background = ui::make<ui::ImageView>(ui::Image::named("sendSMSBg_2.png"));
        background->setFrame({0, 0, itemWidth, height});
        item->addSubview(background);

        auto button = ui::make<ui::Button>(ui::Rect{0, 0, itemWidth, height - 13});
        button->setTag(static_cast<int>(index));
        // The caption under the picture is what the button is called.
        button->setAccessibilityLabel(position < toolBarBtnNames.size() ? toolBarBtnNames[position]
                                                                        : std::string());
        // The arrays may be shorter than the count: an item past the end of one gets no picture
        // from it, or an empty caption.
        if (position < toolBarBtnImageArr.size()) {
            button->setImage(toolBarBtnImageArr[position]);
        }
        if (position < toolBarBtnSelectedImageArr.size()) {
            button->setImage(toolBarBtnSelectedImageArr[position], ui::ControlState::Selected);
        }
        // The bar owns the button and the button keeps this action, so a strong capture would be a
        // cycle that keeps both alive.
        button->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control& sender) {
            const auto bar = weak.lock();
            if (const auto listener = bar ? bar->delegate.lock() : nullptr) {
                listener->toolBarBtnActionDelegate(sender.tag());
            }
        });
        // A release inside the voice button is not among the attached events; it arrives as tag 1
        // through toolBarBtnActionDelegate above.
        if (index == kVoiceButtonTag) {
            attachHoldToRecord(*button);
            voiceButton_ = button;
        }
        item->addSubview(button);
        toolBarBtn = button;

        // For a height of 49 the button covers 0 to 36 and the caption 33 to 46; the caption is
        // added later and lies on top of the shared 3.
        auto title = ui::make<ui::Label>(ui::Rect{0, height - 16, itemWidth, 13});
        title->setFont(ui::Font::system(10));
        title->setTextColor(ui::Color::hex("#5C5C5C"));
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setText(position < toolBarBtnNames.size() ? toolBarBtnNames[position] : std::string());
        item->addSubview(title);
    }
}

void toolBarView::attachHoldToRecord(ui::Button& button) {
    // Looks the delegate up at each event, so one assigned after the bar was built is still found.
    const auto voice = [weak = std::weak_ptr(selfAs(this))] {
        const auto bar = weak.lock();
        return bar ? bar->voiceDelegate.lock() : nullptr;
    };
    // disEnableTouchInAudioBtn removes the handlers by this same pointer, so both places must use
    // the same key.
    const void* key = this;
    button.addTarget(key, ui::ControlEvent::TouchDown, [voice](ui::Control&) {
        if (const auto listener = voice()) {
            listener->startRecord();
        }
    });
    button.addTarget(key, ui::ControlEvent::TouchDragEnter, [voice](ui::Control&) {
        if (const auto listener = voice()) {
            listener->setAudioRecprdingTipViewStateIn(false);
        }
    });
    button.addTarget(key, ui::ControlEvent::TouchDragExit, [voice](ui::Control&) {
        if (const auto listener = voice()) {
            listener->setAudioRecprdingTipViewStateIn(true);
        }
    });
    button.addTarget(key, ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel, [voice](ui::Control&) {
        LOG_DEBUG("cancelRecord");
        if (const auto listener = voice()) {
            listener->cancenRecord();
        }
    });
}

void toolBarView::disEnableTouchInAudioBtn() {
    // Only a bar whose last button is the voice button stops it: the composers' bars, whose last button is
    // the timed send, keep recording available.
    if (toolBarBtn && toolBarBtn->tag() == kVoiceButtonTag) {
        // TouchUpInside is not in this mask, so taps are still reported to `delegate`.
        toolBarBtn->removeTarget(this, ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragEnter |
                                             ui::ControlEvent::TouchDragExit | ui::ControlEvent::TouchUpOutside |
                                             ui::ControlEvent::TouchCancel);
    }
}

}  // namespace lumesca
