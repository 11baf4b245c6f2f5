/*
 * Puts the recording tip on a host view and forwards state and level to it while it is there; the
 * too-short tip runs on its own, through a delay, a fade and its removal.
 */
#include "media/RecordingOverlay.h"

#include "media/RecordTipView.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

ui::Rect recordingOverlayFrame() {
    const auto& screen = ui::Screen::main();
    // On a 400 by 800 screen this gives x 80, y 300, width 240 and height 100, so the lower edge
    // lies on the middle line.
    return {80, screen.height() / 2 - 100, screen.width() - 160, 100};
}

}  // namespace

void RecordingOverlay::show(ui::View& host) {
    remove();
    tipView_ = ui::make<RecordTipView>(recordingOverlayFrame());
    host.addSubview(tipView_);
}

void RecordingOverlay::remove() {
    if (tipView_) {
        tipView_->removeFromSuperview();
        tipView_.reset();
    }
}

void RecordingOverlay::setOutside(bool outside) {
    if (!tipView_) {
        return;
    }
    if (outside) {
        tipView_->setRedState();
    } else {
        tipView_->setWhiteState();
    }
}

void RecordingOverlay::setVolumeIndex(int level) {
    // Held weakly, so a level still queued when the tip is removed is dropped.
    const std::weak_ptr<RecordTipView> tip = tipView_;
    os::dispatch_main([tip, level] {
        if (const auto view = tip.lock()) {
            view->setVolumeIndex(level);
        }
    });
}

void RecordingOverlay::showTooShort(ui::View& host) {
    // Not stored in tipView_, so show() and remove() leave it alone; the host's view tree keeps it
    // until the fade ends.
    auto tooShort = ui::make<RoecordTimeTooShortTipView>(recordingOverlayFrame());
    host.addSubview(tooShort);
    const std::weak_ptr<RoecordTimeTooShortTipView> weak = tooShort;
    os::dispatch_after(kTooShortSeconds, [weak] {
        if (const auto tip = weak.lock()) {
            ui::View::animate(kFadeSeconds, [tip] { tip->setAlpha(0); }, [weak](bool) {
                if (const auto gone = weak.lock()) {
                    gone->removeFromSuperview();
                }
            });
        }
    });
}

}  // namespace lumesca
