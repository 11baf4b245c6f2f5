#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "city/CategoryTagView.h"
#include "city/CityChannel.h"
#include "city/CityScreenEntry.h"
#include "city/LocalRollAdsDto.h"
#include "screens/BaseViewController.h"
#include "widgets/CycleScrollView.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class ScrollView;
}  // namespace ui

namespace lumesca {

class LoginUserChildrenInfoDTO;

// The city channel home ("%@频道"): the city's rolling ads, then local news, local activities, recommended
// and hot resources, each section under a header whose "更多 >" opens the full list. The ads and the
// sections come from two requests that may answer in either order; each part is placed by fixed rules, so
// the page comes out the same. Bad replies and failures leave their part out silently. Main thread only.
class LocalMainViewController : public BaseViewController,
                                public CityScreenEntry,
                                public CategoryTagViewDelegate,
                                public CycleScrollViewDelegate {
  public:
    static constexpr const char* kTitleFormat = "{}频道";
    static constexpr double kSectionGap = 10;
    static constexpr double kNewsEmptyHeight = 300;
    static constexpr double kActivityHeight = 190;
    static constexpr double kRecommendHeight = 230;
    static constexpr double kHotHeight = 240;
    static constexpr int kNewsTag = 100;
    static constexpr int kActivityTag = 201;
    static constexpr int kRecommendTag = 301;
    static constexpr int kHotTag = 400;

    void viewDidLoad() override;

    void setIsParent(bool isParent) override { isParent_ = isParent; }
    void setDto(std::shared_ptr<LoginUserChildrenInfoDTO> child) override { dto_ = std::move(child); }

    void parseRollAds(const nlohmann::json& reply);
    void CreateViewWithDic(const nlohmann::json& reply);

    void cycleScrollView_DidTapImageView(CycleScrollView& view, int index) override;
    void cycleScrollview_ValueChanged(CycleScrollView&, int) override {}
    void cardSelect(ui::GestureRecognizer& gesture);
    void actImgTap(ui::GestureRecognizer& gesture);
    void resImgTap(ui::GestureRecognizer& gesture);
    void hotResTap(ui::GestureRecognizer& gesture);
    void moreTapWithIndex(std::int64_t index) override;

    static std::string changeString(std::string_view text);

    bool isParent() const { return isParent_; }
    const std::shared_ptr<LoginUserChildrenInfoDTO>& dto() const { return dto_; }
    const std::vector<std::shared_ptr<LocalRollAdsDto>>& arrSmallAds() const { return arrSmallAds_; }
    const std::shared_ptr<CycleScrollView>& cycAdsView() const { return cycAdsView_; }
    const std::shared_ptr<ui::ImageView>& localNewsView() const { return localNewsView_; }
    const std::shared_ptr<ui::ImageView>& localActivityView() const { return localActivityView_; }
    const std::shared_ptr<ui::ImageView>& recommendResourceView() const { return recommendResourceView_; }
    const std::shared_ptr<ui::ImageView>& hotResourceView() const { return hotResourceView_; }
    // The page's scroll view, made on first use.
    ui::ScrollView& scrbk();

  private:
    CycleScrollView& makeCycAdsView();
    std::shared_ptr<ui::ImageView> makeSection(std::int64_t index, const char* title, double top, double height);
    void buildNews(double top);
    void buildActivities(double top);
    void buildRecommended(double top);
    void buildHot(double top);
    void addTap(const std::shared_ptr<ui::View>& view, void (LocalMainViewController::*handler)(ui::GestureRecognizer&));
    void openItem(const nlohmann::json& list, ui::GestureRecognizer& gesture, int firstTag,
                  CityChannel::DetailKind kind);

    bool isParent_ = false;
    std::shared_ptr<LoginUserChildrenInfoDTO> dto_;
    std::shared_ptr<CycleScrollView> cycAdsView_;
    std::vector<std::shared_ptr<LocalRollAdsDto>> arrSmallAds_;
    std::shared_ptr<ui::ScrollView> scrbk_;
    std::shared_ptr<ui::ImageView> localNewsView_;
    std::shared_ptr<ui::ImageView> localActivityView_;
    std::shared_ptr<ui::ImageView> recommendResourceView_;
    std::shared_ptr<ui::ImageView> hotResourceView_;
    nlohmann::json newsArray_ = nlohmann::json::array();
    nlohmann::json activityArray_ = nlohmann::json::array();
    nlohmann::json recommendResourceArray_ = nlohmann::json::array();
    nlohmann::json hotResourceArray_ = nlohmann::json::array();
};

}  // namespace lumesca
