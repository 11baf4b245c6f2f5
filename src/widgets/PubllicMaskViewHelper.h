#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

namespace lumesca {

// Short texts shown in passing over a view, each a progress HUD of its own that fades in, stays for the
// given seconds and fades out, leaving nothing behind. Tips never replace one another: a tip shown while
// another shows lies on top of it and each goes at its own time. Every call makes a new overlay; nothing is
// kept here. Main thread only.
class PubllicMaskViewHelper {
  public:
    PubllicMaskViewHelper() = delete;

    // The standard tip: the text in a box of at least 80 x 30, in the middle of `superView`.
    static void showTipViewWith_inSuperView_withDuration(const std::string& text,
                                                         const std::shared_ptr<ui::View>& superView,
                                                         int duration);
    // A box of at least 80 x 80, `yOffset` points below the middle (above where negative).
    static void showTipViewWith_inSuperView_withDuration_withYOffset(
        const std::string& text, const std::shared_ptr<ui::View>& superView, int duration, int yOffset);
    // A box of at least 100 x 30 in the middle of the key window; `center` is not used.
    static void showTipViewWith_WhenChattingWithCenter_withDuration(const std::string& text, double center,
                                                                    int duration);

    // A spinner over `view` that goes by itself after 60 s.
    static void showWaitingView(const std::shared_ptr<ui::View>& view);
    // Hides the spinner shown last on `view` at once; nothing when it has none. A tip shown after the
    // spinner is not taken for it: it stays its own time.
    static void removeWaitingView(const std::shared_ptr<ui::View>& view);
    static void hideView_animated(const std::shared_ptr<ui::View>& view, bool animated);
    // Fades any view out over 1 s and then takes it out of its parent.
    static void removeCurrentTipView(const std::shared_ptr<ui::View>& view);

    // Shows nothing: the API client reports an expired token here, and the session's own alert tells the
    // user instead.
    static void showMaskViewIn(const std::any& ignored);

    // How long a screen's tip stays unless the screen has its own reason for another length.
    static constexpr int kStandardTipSeconds = 1;
    static constexpr double kSpinnerLifetime = 60.0;
    static constexpr double kFadeOutDuration = 1.0;

  private:
    struct TipLook {
        ui::Size minimumBox;
        double yOffset = 0;
    };
    static constexpr double kMargin = 10;

    static void showTip(const std::string& text, const std::shared_ptr<ui::View>& parent, int duration,
                        TipLook look);
};

}  // namespace lumesca
