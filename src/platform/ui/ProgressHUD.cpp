/*
 * Shows a waiting box over a parent view and takes it away again, at once or by a fade. init
 * builds the parts once; show and hide then change only the alpha and state, and layoutSubviews
 * places the parts by what contentSizes measures. Each show, and each hide of a showing HUD,
 * raises hideGeneration_. Fade endings and delayed hides carry the number they started with, so
 * one overtaken by a later call does nothing. Immediate and faded hides both end in finishHiding.
 */
#include "platform/ui/ProgressHUD.h"

#include <algorithm>

#include "platform/os/RunLoop.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

// The large white spinner of the phone's waiting box, and the room the box keeps for a spinner or a bar.
constexpr double kHUDIndicatorSide = 37;
// The room between the spinner and the texts, one above the other.
constexpr double kHUDPartSpacing = 4;

}  // namespace

std::shared_ptr<ProgressHUD> ProgressHUD::showAddedTo(const std::shared_ptr<View>& view, bool animated) {
    if (!view) {
        return nullptr;
    }
    auto hud = make<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allForView(const std::shared_ptr<View>& view) {
    std::vector<std::shared_ptr<ProgressHUD>> huds;
    if (!view) {
        return huds;
    }
    for (const auto& child : view->subviews()) {
        // A HUD that is fading out may still be a subview but is no longer showing, so it is
        // passed over.
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(child); hud && hud->isShowing()) {
            huds.push_back(hud);
        }
    }
    return huds;
}

std::shared_ptr<ProgressHUD> ProgressHUD::forView(const std::shared_ptr<View>& view) {
    auto huds = allForView(view);
    return huds.empty() ? nullptr : huds.back();
}

bool ProgressHUD::hideForView(const std::shared_ptr<View>& view, bool animated) {
    auto hud = forView(view);
    if (!hud) {
        return false;
    }
    // Without this the hidden HUD would stay in the view as a transparent subview.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::size_t ProgressHUD::hideAllForView(const std::shared_ptr<View>& view, bool animated) {
    // A separate list, so an immediate hide that removes its HUD from the view does not disturb
    // the loop.
    const auto huds = allForView(view);
    for (const auto& hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return huds.size();
}

void ProgressHUD::init() {
    View::init();
    box_ = make<View>();
    box_->setBackgroundColor(Color::black().withAlpha(0.8));
    box_->setCornerRadius(10);
    label_ = make<Label>();
    label_->setFont(Font::boldSystem(16));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    detailsLabel_ = make<Label>();
    detailsLabel_->setFont(Font::boldSystem(12));
    detailsLabel_->setTextColor(Color::white());
    detailsLabel_->setTextAlignment(TextAlignment::Center);
    detailsLabel_->setNumberOfLines(0);
    spinner_ = make<ActivityIndicatorView>();
    spinner_->setColor(Color::white());
    spinner_->startAnimating();
    addSubview(box_);
    box_->addSubview(spinner_);
    box_->addSubview(label_);
    box_->addSubview(detailsLabel_);
    // Starts transparent, so an animated show has something to fade in from.
    setAlpha(0);
}

void ProgressHUD::setMode(HUDMode mode) {
    mode_ = mode;
    setNeedsLayout();
}

std::string ProgressHUD::labelText() const {
    return label_->text();
}

void ProgressHUD::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

std::string ProgressHUD::detailsLabelText() const {
    return detailsLabel_->text();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
    detailsLabel_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    if (customView_) {
        // The old view has to leave the box first, or it would stay there beside the new one.
        customView_->removeFromSuperview();
    }
    customView_ = std::move(view);
    if (customView_) {
        box_->addSubview(customView_);
    }
    setNeedsLayout();
}

void ProgressHUD::show(bool animated) {
    showing_ = true;
    // Outdates a fade-out or delayed hide still pending, so neither takes away the HUD just shown
    // again.
    ++hideGeneration_;
    if (animated) {
        animate(kFadeDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
    // A repeated hide stops here, so it neither restarts the fade nor outdates the ending that
    // will run the completion.
    if (!showing_) {
        return;
    }
    showing_ = false;
    const auto generation = ++hideGeneration_;
    if (!animated) {
        finishHiding();
        return;
    }
    std::weak_ptr<ProgressHUD> weak = selfAs(this);
    animate(
        kFadeDuration, [this] { setAlpha(0); },
        [weak, generation](bool) {
            // If the hide took number 2 and a show during the fade made it 3, this ending is
            // skipped and the completion stays stored for the next hide.
            if (auto hud = weak.lock(); hud && hud->hideGeneration_ == generation) {
                hud->finishHiding();
            }
        });
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    std::weak_ptr<ProgressHUD> weak = selfAs(this);
    // Read but not raised, so scheduling cancels nothing. Of two delayed hides set on a showing
    // HUD, the first to fire raises the number and the other then finds it changed.
    const auto generation = hideGeneration_;
    os::dispatch_after(afterDelay, [weak, animated, generation] {
        // A HUD shown again or hidden meanwhile keeps its newer state.
        if (auto hud = weak.lock(); hud && hud->hideGeneration_ == generation) {
            hud->hide(animated);
        }
    });
}

void ProgressHUD::finishHiding() {
    // Leaving the superview or running the completion may release the last other owner; this
    // reference keeps the members valid until the method ends.
    const auto keepAlive = selfAs(this);
    setAlpha(0);
    if (removeOnHide_) {
        removeFromSuperview();
    }
    // Moved out before the call, so it runs once and a new completion set from inside it is kept.
    if (auto completion = std::move(completion_)) {
        completion_ = nullptr;
        completion();
    }
}

ProgressHUD::ContentSizes ProgressHUD::contentSizes() const {
    // Leaves a margin outside and inside the box on both sides: at width 320 and margin 20 the
    // texts get 240.
    const double maxTextWidth = bounds().width() - 4 * margin_;
    ContentSizes sizes;
    sizes.label = label_->text().empty() ? Size{} : label_->sizeThatFits({maxTextWidth, 0});
    sizes.details = detailsLabel_->text().empty() ? Size{} : detailsLabel_->sizeThatFits({maxTextWidth, 0});
    if (mode_ == HUDMode::Indeterminate || mode_ == HUDMode::Determinate ||
        mode_ == HUDMode::AnnularDeterminate) {
        sizes.indicator = {kHUDIndicatorSide, kHUDIndicatorSide};
    } else if (mode_ == HUDMode::CustomView && customView_) {
        sizes.indicator = customView_->bounds().size;
    }
    return sizes;
}

double ProgressHUD::ContentSizes::width() const {
    return std::max({indicator.width, label.width, details.width});
}

double ProgressHUD::ContentSizes::height() const {
    // Spacing counts only between parts that are present: a 37 high spinner and a 20 high label
    // make 37 + 20 + 4 = 61.
    const int parts = (indicator.height > 0) + (label.height > 0) + (details.height > 0);
    return indicator.height + label.height + details.height + (parts > 1 ? kHUDPartSpacing * (parts - 1) : 0.0);
}

Rect ProgressHUD::boxFrame() const {
    const ContentSizes content = contentSizes();
    const double width = std::max(minSize_.width, content.width() + 2 * margin_);
    const double height = std::max(minSize_.height, content.height() + 2 * margin_);
    return {(bounds().width() - width) / 2 + xOffset_, (bounds().height() - height) / 2 + yOffset_, width,
            height};
}

void ProgressHUD::layoutSubviews() {
    if (auto parent = superview()) {
        // Takes the parent's current size first, because boxFrame centres the box in the HUD's own
        // bounds.
        setFrame(parent->bounds());
    }
    const Rect box = boxFrame();
    box_->setFrame(box);
    // The spinner and the texts stand together in the middle of the box, however much larger than them the
    // box's minimum size makes it.
    const ContentSizes content = contentSizes();
    // A box 100 high around content 61 high starts its first part at 19.5.
    double y = (box.height() - content.height()) / 2;
    // An absent part has height 0 and adds no gap either, so the next part takes its place.
    const auto below = [&y](double height) { y += height + (height > 0 ? kHUDPartSpacing : 0.0); };
    spinner_->setHidden(mode_ != HUDMode::Indeterminate);
    if (mode_ == HUDMode::CustomView && customView_) {
        const Size size = customView_->bounds().size;
        customView_->setFrame({(box.width() - size.width) / 2, y, size.width, size.height});
    } else {
        spinner_->setFrame({(box.width() - kHUDIndicatorSide) / 2, y, kHUDIndicatorSide, kHUDIndicatorSide});
    }
    below(content.indicator.height);
    // Measured at the box's inner width, which minSize_ can make wider than the text needs. An
    // empty text gets height 0 whatever the measure says.
    const Size labelSize = label_->sizeThatFits({box.width() - 2 * margin_, 0});
    label_->setFrame({margin_, y, box.width() - 2 * margin_, content.label.height > 0 ? labelSize.height : 0});
    below(content.label.height);
    const Size detailsSize = detailsLabel_->sizeThatFits({box.width() - 2 * margin_, 0});
    detailsLabel_->setFrame(
        {margin_, y, box.width() - 2 * margin_, content.details.height > 0 ? detailsSize.height : 0});
}

}  // namespace ui
