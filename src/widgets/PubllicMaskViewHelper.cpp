/*
 * Puts passing overlays on views by two separate routes. The public tip calls differ in parent,
 * smallest box and offset, and all go through showTip, which sets up a progress HUD and schedules
 * its end. Spinners are handed to WaitingViews for both showing and hiding, so hiding a spinner
 * does not go through the tip code.
 */
#include "widgets/PubllicMaskViewHelper.h"

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "widgets/WaitingViews.h"

namespace lumesca {
void PubllicMaskViewHelper::showTip(const std::string& text, const std::shared_ptr<ui::View>& parent,
                                    int duration, TipLook look) {
    auto hud = ui::ProgressHUD::showAddedTo(parent, true);
    if (!hud) {
        return;
    }
    hud->setMinSize(look.minimumBox);
    hud->setMode(ui::HUDMode::Text);
    hud->setDetailsLabelText(text);
    hud->setMargin(kMargin);
    hud->setYOffset(look.yOffset);
    // Each tip makes a new HUD, so hidden ones would pile up in the parent without this.
    hud->setRemoveFromSuperViewOnHide(true);
    // The duration is the delay before hiding, so the call returns while the tip is still showing.
    hud->hide(true, duration);
}

void PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
    const std::string& text, const std::shared_ptr<ui::View>& superView, int duration) {
    showTip(text, superView, duration, {{80, 30}});
}

void PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration_withYOffset(
    const std::string& text, const std::shared_ptr<ui::View>& superView, int duration, int yOffset) {
    // The second value moves the box: 40 puts it 40 points below the middle, -40 the same distance
    // above.
    showTip(text, superView, duration, {{80, 80}, static_cast<double>(yOffset)});
}

void PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration(const std::string& text,
                                                                                double /*center*/,
                                                                                int duration) {
    showTip(text, ui::Window::keyWindow(), duration, {{100, 30}});
}

void PubllicMaskViewHelper::showWaitingView(const std::shared_ptr<ui::View>& view) {
    WaitingViews::show(view, {}, kSpinnerLifetime);
}

void PubllicMaskViewHelper::removeWaitingView(const std::shared_ptr<ui::View>& view) {
    hideView_animated(view, false);
}

void PubllicMaskViewHelper::hideView_animated(const std::shared_ptr<ui::View>& view, bool animated) {
    WaitingViews::hideLast(view, animated);
}

void PubllicMaskViewHelper::removeCurrentTipView(const std::shared_ptr<ui::View>& view) {
    if (!view) {
        return;
    }
    // Both closures hold the view, keeping it alive until it has been removed. Its alpha stays at
    // 0 afterwards, so a view that is to be shown again needs its alpha set back first.
    ui::View::animate(
        kFadeOutDuration, [view] { view->setAlpha(0); }, [view](bool) { view->removeFromSuperview(); });
}

void PubllicMaskViewHelper::showMaskViewIn(const std::any& /*ignored*/) {}

}  // namespace lumesca
