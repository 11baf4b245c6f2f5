#pragma once

#include <memory>

#include "appcentre/ApplicationHeaderDelegate.h"
#include "platform/ui/View.h"
#include "widgets/CycleScrollView.h"

namespace lumesca {

class MainDataModel;

// The app centre's advertisement carousel. Taps report the picture in view; page changes are ignored.
class ApplicationHeaderView : public ui::View, public CycleScrollViewDelegate {
  public:
    static constexpr double kPagingInterval = 2.0;

    using View::View;
    void init() override;

    void setDelegate(std::weak_ptr<ApplicationHeaderDelegate> delegate) { delegate_ = std::move(delegate); }
    // Shows the model's advertisement pictures, paging every 2 s when there is more than one.
    void setRollAdsModel(const MainDataModel& model);

    const std::shared_ptr<CycleScrollView>& carousel() const { return carousel_; }

    void cycleScrollView_DidTapImageView(CycleScrollView& view, int index) override;
    void cycleScrollview_ValueChanged(CycleScrollView&, int) override {}

  private:
    std::weak_ptr<ApplicationHeaderDelegate> delegate_;
    std::shared_ptr<CycleScrollView> carousel_;
};

}  // namespace lumesca
