#pragma once

#include <memory>

namespace ui {
class View;
}

namespace lumesca {

class RecordTipView;

// The overlays of a hold-to-talk button over a screen: the recording tip while the finger is down (red
// where letting go would cancel) with its level, and the too-short tip that fades after half a second.
// Both sit in the middle of the screen. Main thread only.
class RecordingOverlay {
  public:
    static constexpr double kTooShortSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.2;

    // A fresh recording tip on `host`, replacing any.
    void show(ui::View& host);
    void remove();
    void setOutside(bool outside);
    // Posted to the main loop, which level reports may reach from another queue.
    void setVolumeIndex(int level);
    static void showTooShort(ui::View& host);

    const std::shared_ptr<RecordTipView>& tipView() const { return tipView_; }

  private:
    std::shared_ptr<RecordTipView> tipView_;
};

}  // namespace lumesca
