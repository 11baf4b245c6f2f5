/*
 * Declares a page that is data source and delegate for the views it owns, and hands itself to them
 * weakly so that no ownership cycle forms. The parse methods turn replies and the fixed table into
 * members, the grid callbacks read the entries back, and taps index into those same members. The
 * view pointers are null until viewDidLoad has run, and infoView_ stays null until a
 * recommendations reply succeeds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseshop/SingleCoachCollectionView.h"
#include "foundation/RollAdsDataDTO.h"
#include "platform/ui/CollectionView.h"
#include "screens/BaseViewController.h"
#include "screens/MainCollectionManager.h"
#include "widgets/CycleScrollView.h"

namespace ui {
// A forward declaration is enough, since the header holds the scroll view only through a
// shared_ptr.
class ScrollView;
}

namespace lumesca {

// The course shop's front page: a carousel of the big ads, a grid of six entries that open the shop's parts
// by class name, and the first four hot recommendations. Loads once, when its view loads. Main thread only.
class KXNewMainViewController : public BaseViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public CycleScrollViewDelegate,
                                public SingleCoachCollectionDelegate {
  public:
    static constexpr const char* kTitle = "Kestrelmoor";
    // One request asks for both positions; parseRollAds separates them afterwards.
    static constexpr const char* kAdsTypes = "16,17";
    // Compared as text with each ad's position, so it has to be one of the values in kAdsTypes or
    // the carousel would get nothing.
    static constexpr const char* kBigAdsPosition = "16";
    static constexpr const char* kComboPagerType = "1";
    static constexpr const char* kRecommendTitle = "热门推荐";
    static constexpr const char* kRequestFailure = "网络请求失败";
    static constexpr int kSmallAdTagBase = 1000;
    static constexpr double kAdsPagingInterval = 2.0;

    void viewDidLoad() override;

    // ---- Grid ----
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

    // ---- Carousel and recommendations ----
    void cycleScrollView_DidTapImageView(CycleScrollView&, int) override {}
    // Nothing on this page depends on which ad is showing.
    void cycleScrollview_ValueChanged(CycleScrollView&, int) override {}
    void TouchUpRightBtnofView(int) override {}
    void TouchItem_ofView(int index, int tag) override;
    // A small ad's view was tapped; its tag less 1000 is its index.
    void smallAdsTap(const ui::View& adView);

    // The parse methods write to views, so they may be called only after viewDidLoad has built
    // them. The two that take a reply don't test its status; the caller does that first.
    void parseRollAds(const nlohmann::json& reply);
    void parseCollectionItem();
    void parseGetInfoData(const nlohmann::json& reply);

    const std::vector<std::shared_ptr<RollAdsDataDTO>>& arrBigAds() const { return arrBigAds_; }
    const std::vector<std::shared_ptr<RollAdsDataDTO>>& arrSmallAds() const { return arrSmallAds_; }
    const MainCollectionManager& collectionViewManager() const { return collectionViewManager_; }
    const nlohmann::json& dicInfo() const { return dicInfo_; }
    const std::shared_ptr<ui::ScrollView>& scrbk() const { return scrbk_; }
    const std::shared_ptr<CycleScrollView>& cycleView() const { return cycleView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<SingleCoachCollectionView>& infoView() const { return infoView_; }

  private:
    void buildViews();
    void showTip(const std::string& text);
    void pushResource(const std::string& resId, const std::string& title);

    // In the same order as the carousel's pictures and titles.
    std::vector<std::shared_ptr<RollAdsDataDTO>> arrBigAds_;
    std::vector<std::shared_ptr<RollAdsDataDTO>> arrSmallAds_;
    // The grid's single source: its count, its cells and its taps all read this list.
    MainCollectionManager collectionViewManager_;
    // Starts as an empty object rather than null because value() throws on a null json, and a tap
    // may look up "LIST" before any reply.
    nlohmann::json dicInfo_ = nlohmann::json::object();
    ui::Size cellSize_;
    std::shared_ptr<ui::ScrollView> scrbk_;
    std::shared_ptr<CycleScrollView> cycleView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<SingleCoachCollectionView> infoView_;
};

}  // namespace lumesca
