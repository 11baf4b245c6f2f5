#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseshop/SingleCoachCollectionView.h"
#include "platform/ui/CollectionView.h"
#include "screens/BaseViewController.h"
#include "screens/MainCollectionManager.h"

namespace ui {
class ScrollView;
}

namespace lumesca {

class RemoteImageView;

// A course family as a banner, a grid of subjects (one course each) and the hot recommendations, loaded
// once with "getComboPager". The coaching page (type "1") opens a subject's course page; subclasses choose
// their own list type, title, layout and what a subject opens. Main thread only.
class SingleCoachViewController : public BaseViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public SingleCoachCollectionDelegate {
  public:
    static constexpr const char* kTitle = "单科辅导";
    static constexpr const char* kRecommendTitle = "热门推荐";
    static constexpr const char* kMoreTitle = "更多>";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kBannerPlaceholder = "showPic1.jpg";
    static constexpr double kBannerHeight = 160;
    static constexpr int kTipSeconds = 1;

    struct Subject {
        std::string resId;
        std::string resName;
        std::string subject;
    };

    void viewDidLoad() override;

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void TouchUpRightBtnofView(int tag) override;
    void TouchItem_ofView(int index, int tag) override;

    const std::vector<Subject>& arrItems() const { return arrItems_; }
    const std::string& imagePath() const { return imagePath_; }
    const nlohmann::json& arrMsgs() const { return arrMsgs_; }
    const nlohmann::json& dicInfo() const { return dicInfo_; }
    const MainCollectionManager& collectionViewManager() const { return collectionViewManager_; }
    const std::shared_ptr<RemoteImageView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<SingleCoachCollectionView>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::ScrollView>& scrbk() const { return scrbk_; }

  protected:
    virtual std::string pageTitle() const { return kTitle; }
    virtual const char* comboPagerType() const { return "1"; }
    virtual std::string moreButtonName() const { return kMoreTitle; }
    virtual bool showsWaitingView() const { return false; }
    // Lays the page out from a good reply.
    virtual void layoutWithReply(const nlohmann::json& reply);
    virtual void handleRefusal(const nlohmann::json& reply);
    virtual void openSubject(const Subject& subject);

    void parseReply(const nlohmann::json& reply);
    void showTip(const std::string& text);
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // The banner at the top of the scroll view, loading the reply's picture.
    void placeBanner();
    // The subject grid at `top`, reloaded.
    void placeGrid(double top);
    // The recommendation section at `top`.
    void placeSection(double top);

    std::vector<Subject> arrItems_;
    std::string imagePath_;
    nlohmann::json arrMsgs_ = nlohmann::json::array();
    nlohmann::json dicInfo_ = nlohmann::json::object();
    MainCollectionManager collectionViewManager_;
    std::shared_ptr<ui::ScrollView> scrbk_;
    std::shared_ptr<RemoteImageView> bannerView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<SingleCoachCollectionView> infoView_;

  private:
    void loadPage();
};

}  // namespace lumesca
