/*
 * Stacks a carousel, a grid and a recommendations block in one scroll view and fills them from two
 * server replies and one fixed table. viewDidLoad fixes the order: the views are built first,
 * because the parse methods use the carousel, grid and scroll view without null checks; then the
 * ads request goes out, the grid is filled locally and the recommendations are requested. Replies
 * reach the page through a weak reference, so a page that is already gone is left alone. Grid taps
 * create a controller by class name, while recommendation and small-ad taps meet in pushResource,
 * which opens a web page.
 */
#include "courseshop/KXNewMainViewController.h"

#include <cmath>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/KXWebViewController.h"
#include "courseshop/ZXMainCollectionCell.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// The className is text that is looked up when the entry is tapped, so this code needs no header
// of the screens it opens, but the compiler can't catch a misspelt name.
struct ShopGridEntry {
    const char* title;
    const char* icon;
    const char* className;
};

// The order here is the order on screen, since parseCollectionItem copies the rows in sequence and
// a tap's item index picks from that copy. The array's length also sets the grid's height in
// buildViews.
constexpr ShopGridEntry kShopGridEntries[] = {
    {"单科辅导", "singleCoach@2x.png", "SingleCoachViewController"},
    {"最后一讲", "lastClass@2x.png", "LastTopicViewController"},
    {"解密母题", "deciphering@2x.png", "DecipheringMainViewController"},
    {"热门套装", "package@2x.png", "ComboMainViewController"},
    {"免费试看", "freeExperience@2x.png", "KXTableViewController"},
    {"免费下载", "downloadFree@2x.png", "KXCourseFreeViewController"},
};
// Used for the row count. The cell side in buildViews divides by a literal 4, so a change of
// columns has to be made in both places.
constexpr int kShopGridColumns = 4;
constexpr double kShopGridSpacing = 5;
constexpr double kShopSectionGap = 20;

}  // namespace

LUMESCA_REGISTER_CLASS(KXNewMainViewController)

void KXNewMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    buildViews();
    // The callbacks may run after the page has been popped. A strong pointer in them would keep
    // the page alive until the reply.
    const std::weak_ptr<KXNewMainViewController> weak = selfAs(this);
    auto& server = HttpConnctionManager::sharedInstance();
    server.getRollAds_successBlock_failedBolck(
        kAdsTypes,
        [weak](const nlohmann::json& reply) {
            // A refused ads reply is dropped without a tip, just like a failed ads request below:
            // the carousel stays without pictures and the rest of the page still works.
            if (const auto page = weak.lock(); page && isReplySuccess(reply)) {
                page->parseRollAds(reply);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
    // Needs no reply, so the grid is usable even when both requests fail.
    parseCollectionItem();
    server.getIndexDataWithType_zhyjyear_successBlock_failedBlock(
        kComboPagerType, "",
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // A reply can arrive and still be a refusal. Then the tip is drawn from the reply
            // itself, whereas a failed request has no reply and shows the fixed text.
            if (isReplySuccess(reply)) {
                page->parseGetInfoData(reply);
            } else {
                page->showTip(replyRefusalText(reply, "desc"));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->showTip(kRequestFailure);
            }
        });
}

void KXNewMainViewController::buildViews() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    scrbk_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, width, screen.height() - kNavigationBarHeight});
    view()->addSubview(scrbk_);
    // The height follows the 1080 by 456 proportion: a width of 375 gives about 158.
    cycleView_ = ui::make<CycleScrollView>(ui::Rect{0, 0, width, width * 456 / 1080});
    cycleView_->setDelegate(std::weak_ptr<CycleScrollViewDelegate>(selfAs(this)));
    cycleView_->scrollPage()->setHidden(true);
    // The tap callback in the header does nothing, so the pages are told not to answer taps.
    cycleView_->setPagesAnswerTaps(false);
    scrbk_->addSubview(cycleView_);
    // Four cells need three gaps and two insets of 5, which is 25; taking off 35 leaves 10 to
    // spare, so rounding can't push the fourth cell to the next row. A width of 375 gives a side
    // of 85.
    const double side = (width - 35) / 4;
    cellSize_ = {side, side};
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = cellSize_;
    layout.minimumInteritemSpacing = kShopGridSpacing;
    layout.minimumLineSpacing = kShopGridSpacing;
    layout.sectionInset = {kShopGridSpacing, kShopGridSpacing, kShopGridSpacing, kShopGridSpacing};
    // Integer division rounded up: six entries in four columns give (6 + 4 - 1) / 4 = 2 rows.
    const int rows =
        (static_cast<int>(std::size(kShopGridEntries)) + kShopGridColumns - 1) / kShopGridColumns;
    // There is one more gap than rows because the top and bottom insets count too: with a side of
    // 85, 2 * 85 + 3 * 5 = 185.
    const double gridHeight = rows * side + (rows + 1) * kShopGridSpacing;
    collectionView_ =
        ui::make<ui::CollectionView>(ui::Rect{0, cycleView_->frame().maxY(), width, gridHeight}, layout);
    // The side is captured by value because the factory can run after buildViews has returned.
    collectionView_->registerCell(ZXMainCollectionCell::kReuseIdentifier, [side](const std::string&) {
        return ui::make<ZXMainCollectionCell>(ui::Rect{0, 0, side, side});
    });
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(selfAs(this)));
    collectionView_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(selfAs(this)));
    scrbk_->addSubview(collectionView_);
    // The content ends at the grid for now; parseGetInfoData extends it once the recommendations
    // exist.
    scrbk_->setContentSize({width, collectionView_->frame().maxY()});
}

// Splits the ads by position: exactly "16" goes to the carousel, everything else counts as small.
// The lists are built locally and then moved into the members, so another call replaces the
// earlier ads instead of adding to them.
void KXNewMainViewController::parseRollAds(const nlohmann::json& reply) {
    std::vector<std::shared_ptr<RollAdsDataDTO>> big;
    std::vector<std::shared_ptr<RollAdsDataDTO>> small;
    std::vector<std::string> pictures;
    std::vector<std::string> titles;
    // A reply without a "data" array gives an empty loop, which clears both lists and leaves the
    // carousel no pictures.
    const auto data = reply.is_object() ? reply.value("data", nlohmann::json()) : nlohmann::json();
    for (const auto& entry : data.is_array() ? data : nlohmann::json::array()) {
        auto ad = std::make_shared<RollAdsDataDTO>();
        ad->encodeFromDictionary(entry);
        if (ad->adsPosition == kBigAdsPosition) {
            // The picture and title are read before the move below empties the pointer. Pushing
            // all three together keeps one index valid for picture, title and ad.
            pictures.push_back(ad->adsUrl);
            titles.push_back(ad->adsTitle);
            big.push_back(std::move(ad));
        } else {
            small.push_back(std::move(ad));
        }
    }
    arrBigAds_ = std::move(big);
    arrSmallAds_ = std::move(small);
    cycleView_->setPageNames(std::move(titles));
    cycleView_->setImageUrlNames_animationDuration(pictures, kAdsPagingInterval);
}

void KXNewMainViewController::parseCollectionItem() {
    collectionViewManager_.emotionName = "表情0";
    // Clearing first makes a repeated call rebuild the grid rather than double it.
    collectionViewManager_.emotions.clear();
    for (const auto& entry : kShopGridEntries) {
        auto item = std::make_shared<CollectionItem>();
        item->itemTitle = entry.title;
        item->iconName = entry.icon;
        item->subClassName = entry.className;
        item->iconUrl = "";
        item->bHasNewMsg = false;
        collectionViewManager_.emotions.push_back(std::move(item));
    }
    collectionView_->reloadData();
}

void KXNewMainViewController::parseGetInfoData(const nlohmann::json& reply) {
    // Stored before the view is made, because the view's data is read from it with at(), which
    // throws if "LIST" is absent.
    dicInfo_ = SingleCoachCollectionView::sectionInfo(reply, kRecommendTitle, "");
    if (!infoView_) {
        const double width = ui::Screen::main().width();
        // The height goes in as 0 and the content size below is taken from the view's frame
        // afterwards, so any real height has to come from the view itself.
        infoView_ = SingleCoachCollectionView::initWithFrame_withDataSource_withTitle_withBtnName(
            {0, collectionView_->frame().maxY() + kShopSectionGap, width, 0}, dicInfo_.at("LIST"),
            kRecommendTitle, "");
        infoView_->delegate = std::weak_ptr<SingleCoachCollectionDelegate>(selfAs(this));
        scrbk_->addSubview(infoView_);
    }
    scrbk_->setContentSize({scrbk_->frame().width(), infoView_->frame().maxY() + 10});
}

void KXNewMainViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// ---- Grid ----

int KXNewMainViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(collectionViewManager_.emotions.size());
}

std::shared_ptr<ui::CollectionViewCell> KXNewMainViewController::cellForItem(ui::CollectionView& view,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZXMainCollectionCell>(
        view.dequeueReusableCell(ZXMainCollectionCell::kReuseIdentifier, indexPath));
    // The count given by numberOfItems comes from the same vector, so at() stays in range as long
    // as every change to it is followed by a reload.
    const auto& item = collectionViewManager_.emotions.at(static_cast<std::size_t>(indexPath.item()));
    cell->setCellTitle_Icon(item->itemTitle, item->iconName);
    return cell;
}

void KXNewMainViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= collectionViewManager_.emotions.size()) {
        return;
    }
    const auto& className = collectionViewManager_.emotions[index]->subClassName;
    // An unset name and an empty one both mean an entry that opens nothing.
    if (!className || className->empty()) {
        return;
    }
    const auto screen = ui::ClassRegistry::shared().createController(*className);
    const auto navigation = navigationController();
    if (screen && navigation) {
        navigation->pushViewController(screen, true);
    }
}

// ---- Recommendations and ads ----

void KXNewMainViewController::pushResource(const std::string& resId, const std::string& title) {
    // Small ads come through here as well, with their ad id used as the resource id.
    const auto page = KXWebViewController::initWithResId_type(resId, KXWebViewController::kResourcePage);
    page->setTitle(title);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void KXNewMainViewController::TouchItem_ofView(int index, int) {
    // value() returns a copy, which the const reference keeps alive to the end of the method; item
    // below points into it. Before the first good reply the list is empty and every index is
    // refused.
    const auto& list = dicInfo_.value("LIST", nlohmann::json::array());
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return;
    }
    const auto& item = list.at(static_cast<std::size_t>(index));
    pushResource(stringForKey(item, "res_id"), stringForKey(item, "res_name"));
}

void KXNewMainViewController::smallAdsTap(const ui::View& adView) {
    const int index = adView.tag() - kSmallAdTagBase;
    // The negative test has to come before the cast: a tag of 0 gives -1000, which would turn into
    // a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= arrSmallAds_.size()) {
        return;
    }
    const auto& ad = arrSmallAds_[static_cast<std::size_t>(index)];
    pushResource(ad->adsId, ad->adsTitle);
}

}  // namespace lumesca
