/*
 * Puts spinner HUDs over a view and takes them away again, leaving alone the HUDs in other modes
 * that share the view. Lookups start from allOn, which filters the view's HUDs by mode; lastOn
 * picks the final one of that list, and the two hide calls act on the result. No state is kept
 * here, as the view's own HUDs are the record.
 */
#include "widgets/WaitingViews.h"

#include "platform/ui/ProgressHUD.h"

namespace lumesca {
namespace {

// A waiting view is told by what it shows, the turning spinner: tips and messages show text or a picture.
bool waitingViewsIsSpinner(const ui::ProgressHUD& hud) {
    return hud.mode() == ui::HUDMode::Indeterminate;
}

}  // namespace

std::shared_ptr<ui::ProgressHUD> WaitingViews::show(const std::shared_ptr<ui::View>& view,
                                                    const std::string& message,
                                                    std::optional<double> lifetime) {
    auto hud = ui::ProgressHUD::showAddedTo(view, true);
    if (!hud) {
        return nullptr;
    }
    hud->setMode(ui::HUDMode::Indeterminate);
    hud->setMinSize({kMinimumSide, kMinimumSide});
    hud->setMargin(kMargin);
    hud->setYOffset(0);
    hud->setDetailsLabelText(message);
    hud->setRemoveFromSuperViewOnHide(true);
    // Without a lifetime the spinner stays until it is hidden by a call; a lifetime of 0 still
    // counts as one.
    if (lifetime) {
        hud->hide(true, *lifetime);
    }
    return hud;
}

std::vector<std::shared_ptr<ui::ProgressHUD>> WaitingViews::allOn(const std::shared_ptr<ui::View>& view) {
    auto huds = ui::ProgressHUD::allForView(view);
    std::erase_if(huds, [](const auto& hud) { return !waitingViewsIsSpinner(*hud); });
    return huds;
}

std::shared_ptr<ui::ProgressHUD> WaitingViews::lastOn(const std::shared_ptr<ui::View>& view) {
    const auto spinners = allOn(view);
    return spinners.empty() ? nullptr : spinners.back();
}

bool WaitingViews::hideLast(const std::shared_ptr<ui::View>& view, bool animated) {
    const auto spinner = lastOn(view);
    if (!spinner) {
        return false;
    }
    spinner->setRemoveFromSuperViewOnHide(true);
    spinner->hide(animated);
    return true;
}

std::size_t WaitingViews::hideAll(const std::shared_ptr<ui::View>& view, bool animated) {
    // The list holds its own shared pointers, so a HUD that leaves the view while hiding does not
    // disturb the loop.
    const auto spinners = allOn(view);
    for (const auto& spinner : spinners) {
        spinner->setRemoveFromSuperViewOnHide(true);
        spinner->hide(animated);
    }
    return spinners.size();
}

}  // namespace lumesca
