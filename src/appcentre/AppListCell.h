#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class AppModel;
class RemoteImageView;

// One row of the app list: icon, name, one line of introduction and a small order-state badge.
class AppListCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseId = "kReuseId";
    static constexpr double kRowHeight = 80;
    static constexpr const char* kFreeBadge = "appvc_freeIcon";
    static constexpr const char* kOrderedBadge = "appvc_ordered";
    static constexpr const char* kNotOrderedBadge = "appvc_noOrder";

    using TableViewCell::TableViewCell;
    void init() override;

    void setModel(const AppModel& model);
    // The badge picture for an app; none for a course-shop app.
    static const char* badgeImageName(const AppModel& model);

    const std::shared_ptr<RemoteImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::ImageView>& orderModelView() const { return orderModelView_; }

  private:
    std::shared_ptr<RemoteImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::View> sepLine_;
    std::shared_ptr<ui::ImageView> orderModelView_;
};

}  // namespace lumesca
