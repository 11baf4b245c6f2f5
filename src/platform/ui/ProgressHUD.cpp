#include "platform/ui/ProgressHUD.h"

#include <algorithm>

#include "platform/os/RunLoop.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

// The large white spinner of the phone's waiting box, and the room the box keeps for a spinner or a bar.
constexpr double kHUDIndicatorSide = 37;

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
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::size_t ProgressHUD::hideAllForView(const std::shared_ptr<View>& view, bool animated) {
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
    ++hideGeneration_;
    if (animated) {
        animate(kFadeDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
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
            if (auto hud = weak.lock(); hud && hud->hideGeneration_ == generation) {
                hud->finishHiding();
            }
        });
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    std::weak_ptr<ProgressHUD> weak = selfAs(this);
    const auto generation = hideGeneration_;
    os::dispatch_after(afterDelay, [weak, animated, generation] {
        // A HUD shown again or hidden meanwhile keeps its newer state.
        if (auto hud = weak.lock(); hud && hud->hideGeneration_ == generation) {
            hud->hide(animated);
        }
    });
}

void ProgressHUD::finishHiding() {
    const auto keepAlive = selfAs(this);
    setAlpha(0);
    if (removeOnHide_) {
        removeFromSuperview();
    }
    if (auto completion = std::move(completion_)) {
        completion_ = nullptr;
        completion();
    }
}

Rect ProgressHUD::boxFrame() const {
    const double maxTextWidth = bounds().width() - 4 * margin_;
    const Size labelSize = label_->text().empty() ? Size{} : label_->sizeThatFits({maxTextWidth, 0});
    Size detailsSize =
        detailsLabel_->text().empty() ? Size{} : detailsLabel_->sizeThatFits({maxTextWidth, 0});
    Size indicator{};
    if (mode_ == HUDMode::Indeterminate || mode_ == HUDMode::Determinate ||
        mode_ == HUDMode::AnnularDeterminate) {
        indicator = {kHUDIndicatorSide, kHUDIndicatorSide};
    } else if (mode_ == HUDMode::CustomView && customView_) {
        indicator = customView_->bounds().size;
    }
    const double contentWidth = std::max({indicator.width, labelSize.width, detailsSize.width});
    double contentHeight = indicator.height + labelSize.height + detailsSize.height;
    const int parts = (indicator.height > 0) + (labelSize.height > 0) + (detailsSize.height > 0);
    contentHeight += parts > 1 ? 4.0 * (parts - 1) : 0.0;
    const double width = std::max(minSize_.width, contentWidth + 2 * margin_);
    const double height = std::max(minSize_.height, contentHeight + 2 * margin_);
    return {(bounds().width() - width) / 2 + xOffset_, (bounds().height() - height) / 2 + yOffset_, width,
            height};
}

void ProgressHUD::layoutSubviews() {
    if (auto parent = superview()) {
        setFrame(parent->bounds());
    }
    const Rect box = boxFrame();
    box_->setFrame(box);
    double y = margin_;
    if (mode_ == HUDMode::CustomView && customView_) {
        const Size size = customView_->bounds().size;
        customView_->setFrame({(box.width() - size.width) / 2, y, size.width, size.height});
        y += size.height + 4;
    } else if (mode_ != HUDMode::Text) {
        y += kHUDIndicatorSide + 4;
    }
    spinner_->setHidden(mode_ != HUDMode::Indeterminate);
    spinner_->setFrame(
        {(box.width() - kHUDIndicatorSide) / 2, margin_, kHUDIndicatorSide, kHUDIndicatorSide});
    const Size labelSize = label_->sizeThatFits({box.width() - 2 * margin_, 0});
    label_->setFrame({margin_, y, box.width() - 2 * margin_, labelSize.height});
    y += labelSize.height + (labelSize.height > 0 ? 4 : 0);
    const Size detailsSize = detailsLabel_->sizeThatFits({box.width() - 2 * margin_, 0});
    detailsLabel_->setFrame({margin_, y, box.width() - 2 * margin_, detailsSize.height});
}

}  // namespace ui
