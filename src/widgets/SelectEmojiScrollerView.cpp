/*
 * Fills a scroll view with emoji buttons. The names and codes are copied from the shared table in
 * init, the first layout queues the making of the buttons, and a tap uses the button's tag to find
 * both texts for the delegate. The tag is thus the link between a cell and its table entry.
 */
#include "widgets/SelectEmojiScrollerView.h"

#include "foundation/EmojiTable.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "widgets/EmojiGridCells.h"

namespace lumesca {

void SelectEmojiScrollerView::init() {
    ScrollView::init();
    if (const auto table = InputContentInChatViewManger::sharedInstance().Global_TopicEmoji()) {
        imageNames_ = table->imageNames();
        codes_ = table->codes();
    }
    setBackgroundColor(EmojiGridCells::backgroundColor());
}

void SelectEmojiScrollerView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (buttonsQueued_) {
        return;
    }
    // Set before the task is queued, so another layout pass while it waits cannot add a second set
    // of buttons.
    buttonsQueued_ = true;
    os::dispatch_main([weak = std::weak_ptr<SelectEmojiScrollerView>(selfAs(this))] {
        if (const auto grid = weak.lock()) {
            grid->makeButtons();
        }
    });
}

void SelectEmojiScrollerView::makeButtons() {
    const EmojiGridCells cells(ui::Screen::main().width(), kColumns, kButtonSide);
    const auto self = selfAs(this);
    for (int index = 0; index < kEmojiCount; ++index) {
        auto button = ui::make<ui::Button>(cells.buttonFrame(index));
        button->setTag(index);
        button->setBackgroundImage(ui::Image::named(EmojiGridCells::entryAt(imageNames_, index)));
        button->setAccessibilityLabel(EmojiGridCells::spokenName(EmojiGridCells::entryAt(codes_, index)));
        button->addTarget(self, &SelectEmojiScrollerView::emojiBtnClicked, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }
    // The column count also serves as the row count: 47 emoji in rows of seven fill six rows and
    // five places of a seventh.
    setContentSize({cells.gridWidth(), cells.cellSide() * kColumns});
}

void SelectEmojiScrollerView::emojiBtnClicked(ui::Control& button) {
    if (const auto listener = delegate_.lock()) {
        const int index = button.tag();
        listener->selectedOriEmoji_WithTransferStr_withIndex(EmojiGridCells::entryAt(imageNames_, index),
                                                             EmojiGridCells::entryAt(codes_, index), index);
    }
}

}  // namespace lumesca
