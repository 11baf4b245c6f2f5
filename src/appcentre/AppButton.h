#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class AppModel;
class RemoteImageView;

// One app of an app grid: its rounded icon, its name below it and, on the icon's top-left corner, a badge
// telling a free app or a run-out subscription.
class AppButton : public ui::Button {
  public:
    static constexpr double kIconCornerRadius = 18;
    static constexpr double kTitleGap = 3;
    static constexpr double kTitleHeight = 20;
    static constexpr double kBadgeSide = 20;
    static constexpr const char* kPlaceholderImageName = "app_one.jpg";
    static constexpr const char* kFreeBadgeImageName = "appvc_free";
    static constexpr const char* kOverdueBadgeImageName = "appvc_overdue";

    explicit AppButton(ui::Rect frame);
    void init() override;

    // Shows the app: name, icon from its logo and the badge its charging state calls for.
    void showApp(const AppModel& app);
    // The badge picture for an app, or none.
    static const char* badgeImageName(const AppModel& app);

    const std::shared_ptr<RemoteImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& badgeView() const { return badgeView_; }
    std::string displayedText() const override;

  private:
    std::shared_ptr<RemoteImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> badgeView_;
};

}  // namespace lumesca
