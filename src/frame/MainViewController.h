#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "frame/MainCollectionView.h"
#include "frame/MainViewControllerBase.h"

namespace os {
struct Notification;
}

namespace lumesca {

struct MainCollectionManager;

// The teacher's first tab ("首页"), made once per login by the tab root. Between the carousel and the hot
// apps it shows the grid of feature entries (composers, home-school lists, partner apps, the city channel,
// the prize centre, the timetable), with a red dot on the home-school entry while the new-message poll
// reports something new in any class. Registered by name.
class MainViewController : public MainViewControllerBase,
                           public MainCollectionViewDataSource,
                           public MainCollectionViewDelegate {
  public:
    static constexpr double kGridHeight = 146;
    static constexpr double kContentBottomMargin = 10;
    static constexpr int kNumberOfPerRow = 5;
    static constexpr const char* kEmotionName = "表情0";
    // The stored payload of the last featured-news push.
    static constexpr const char* kNewConsultKey = "newconsult";
    static constexpr const char* kNewConsultTitle = "资讯";

    void init() override;

    // The entries of the grid, fixed when the tab was made (see MainViewControllerItems).
    const nlohmann::json& arrItems() const { return arrItems_; }
    const std::shared_ptr<MainCollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<MainCollectionManager>& collectionViewManager() const {
        return collectionViewManager_;
    }

    std::shared_ptr<MainCollectionManager> emotionManagerForView(MainCollectionView& view) override;
    std::optional<int> numberOfPerRow() override { return kNumberOfPerRow; }
    void didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>& item,
                                       const ui::IndexPath& indexPath) override;

    // Opens the last featured-news push, when one is stored.
    void infoTouched() override;

  protected:
    void buildGridArea(ui::View& page, double top) override;
    double gridAreaBottom() const override;
    double pageHeightMargin() const override { return 40; }
    bool tellsBannerFailures() const override { return false; }
    bool scrollsToTopOnLayout() const override { return true; }
    bool asksNewsBeforeHotApps() const override { return false; }
    double contentBottomMargin() const override { return kContentBottomMargin; }
    double noticeGap() const override { return 5; }

  private:
    void updateNewMsg(const os::Notification& notification);
    void openEntry(const nlohmann::json& entry);
    void openLimitedEntry(const nlohmann::json& entry);

    nlohmann::json arrItems_ = nlohmann::json::array();
    bool limitedAccount_ = false;
    bool homeSchoolHasNewMsg_ = false;
    // Whether each class has unseen home-school items, by class id, as its last counter said.
    std::map<std::string, bool> homeSchoolUnseenByClass_;
    std::shared_ptr<MainCollectionView> collectionView_;
    std::shared_ptr<MainCollectionManager> collectionViewManager_;
};

}  // namespace lumesca
