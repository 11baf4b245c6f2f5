/*
 * Shows the model's advertisement pictures and titles in a carousel and passes each tap's index to
 * the delegate, which is held weakly, so a tap after it has gone does nothing.
 */
#include "appcentre/ApplicationHeaderView.h"

#include "screens/MainDataModel.h"

namespace lumesca {

void ApplicationHeaderView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    carousel_ = ui::make<CycleScrollView>(bounds());
    carousel_->setDelegate(std::weak_ptr<CycleScrollViewDelegate>(selfAs(this)));
    addSubview(carousel_);
}

void ApplicationHeaderView::setRollAdsModel(const MainDataModel& model) {
    // Drops the previous pictures before the titles change, so old pictures never stand beside new
    // titles.
    carousel_->setImageUrlNames({});
    carousel_->setPageNames(model.adTitles());
    carousel_->setImageUrlNames_animationDuration(model.arrImgList(), kPagingInterval);
}

void ApplicationHeaderView::cycleScrollView_DidTapImageView(CycleScrollView&, int index) {
    if (const auto listener = delegate_.lock()) {
        listener->applicationHeaderAdvertisementSelected(index);
    }
}

}  // namespace lumesca
