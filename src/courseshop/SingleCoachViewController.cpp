/*
 * Shows a course family on one scrolling page that is filled by a single request. viewDidLoad
 * creates the scroll view and sends the request; a good reply is first parsed into members, and
 * the layout then reads those members to place banner, grid and recommendations from top to
 * bottom. The grid's data source methods and the tap handlers work from the same members, so the
 * order of the parsed lists must match what is on screen. Virtual hooks supply the title, list
 * type, layout and what a subject opens.
 */
#include "courseshop/SingleCoachViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/KXCourseViewController.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/net/URL.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "screens/MainCollectionCell.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr int kCoachGridColumns = 4;
constexpr double kCoachGridGap = 10;
constexpr double kCoachGridTaller = 12;

// The 50 is five gaps of 10: one at each side and three between the four columns. A screen 375
// wide gives cells of 81.25.
double coachCellWidth() {
    return (ui::Screen::main().width() - 50) / kCoachGridColumns;
}

}  // namespace

LUMESCA_REGISTER_CLASS(SingleCoachViewController)

void SingleCoachViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(pageTitle());
    const auto& screen = ui::Screen::main();
    // Must exist before loadPage, because the reply's layout adds its views to it.
    scrbk_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    view()->addSubview(scrbk_);
    loadPage();
}

void SingleCoachViewController::loadPage() {
    // parseReply appends to this list, so without clearing it a further load would show the
    // subjects twice.
    arrItems_.clear();
    if (showsWaitingView()) {
        showWaitingView();
    }
    // The callbacks hold the page weakly, so a pending request does not keep it alive, and a reply
    // that comes after the page is gone is dropped.
    const std::weak_ptr<SingleCoachViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getIndexDataWithType_zhyjyear_successBlock_failedBlock(
        comboPagerType(), "",
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // Done before the status check so that the waiting view goes away for a refusal as
            // well as for a good reply.
            if (page->showsWaitingView()) {
                page->removeWaitingView();
            }
            if (!isReplySuccess(reply)) {
                page->handleRefusal(reply);
                return;
            }
            // Parsing has to come first: the layout takes the banner's picture, the grid's row
            // count and the section's items from the members it fills.
            page->parseReply(reply);
            page->layoutWithReply(reply);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                if (page->showsWaitingView()) {
                    page->removeWaitingView();
                }
                // Nothing is parsed or laid out on this path, so the page keeps what it had before
                // the request.
                page->showTip(kNetworkFailure);
            }
        });
}

// Turns the reply into the page's members. The reply must be a JSON object, since value() throws
// on other kinds; a list that is missing or is not an array counts as empty.
void SingleCoachViewController::parseReply(const nlohmann::json& reply) {
    const auto resources = reply.value("resources", nlohmann::json());
    for (const auto& entry : resources.is_array() ? resources : nlohmann::json::array()) {
        arrItems_.push_back(
            {stringForKey(entry, "res_id"), stringForKey(entry, "res_name"), stringForKey(entry, "subject")});
    }
    imagePath_ = stringForKey(reply, "pic_path");
    const auto recommendations = reply.value("recommendations", nlohmann::json());
    arrMsgs_ = recommendations.is_array() ? recommendations : nlohmann::json::array();
    // Kept as a member because placeSection displays its "LIST" and TouchItem_ofView looks tapped
    // items up in it, so both use the same indexes.
    dicInfo_ = SingleCoachCollectionView::sectionInfo(reply, kRecommendTitle, moreButtonName());
    collectionViewManager_.emotionName = "表情0";
    collectionViewManager_.emotions.clear();
    // One grid item per subject in the same order, which lets didSelectItem use the grid index
    // directly on arrItems_. The subject field serves as the icon name.
    for (const auto& subject : arrItems_) {
        auto item = std::make_shared<CollectionItem>();
        item->iconName = subject.subject;
        item->iconID = subject.resId;
        item->itemTitle = subject.resName;
        collectionViewManager_.emotions.push_back(std::move(item));
    }
}

// Each part starts 10 points below the frame of the one above, so the order of the calls matters:
// a banner 160 high puts the grid at 170. The scroll content ends 100 points below the section.
void SingleCoachViewController::layoutWithReply(const nlohmann::json&) {
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    placeBanner();
    placeGrid(bannerView_->frame().maxY() + kCoachGridGap);
    placeSection(collectionView_->frame().maxY() + kCoachGridGap);
    scrbk_->setContentSize({scrbk_->frame().width(), infoView_->frame().maxY() + 100});
}

// The view is created on the first call only; later calls just load the current imagePath_ into
// it.
void SingleCoachViewController::placeBanner() {
    if (!bannerView_) {
        bannerView_ = ui::make<RemoteImageView>(ui::Rect{0, 0, view()->bounds().width(), kBannerHeight},
                                                ui::Image::named(kBannerPlaceholder));
        scrbk_->addSubview(bannerView_);
    }
    bannerView_->setImageForAllSDK_withDefaultImage(net::URL::withString(imagePath_),
                                                    ui::Image::named(kBannerPlaceholder));
}

void SingleCoachViewController::placeGrid(double top) {
    const double width = coachCellWidth();
    const double height = width + kCoachGridTaller;
    // Integer division after adding 3 rounds up: 9 subjects give 12 / 4 = 3 rows, and none give 0.
    const auto rows = static_cast<double>((arrItems_.size() + kCoachGridColumns - 1) / kCoachGridColumns);
    // The grid is as high as all its rows, so the outer scroll view does the scrolling. Three rows
    // of 93.25 with two gaps of 10 make 299.75; the max() keeps an empty grid from getting a gap
    // of -10.
    const ui::Rect frame{0, top, ui::Screen::main().width(),
                         rows * height + std::max(0.0, rows - 1) * kCoachGridGap};
    if (!collectionView_) {
        ui::CollectionViewFlowLayout layout;
        layout.itemSize = {width, height};
        layout.minimumInteritemSpacing = kCoachGridGap;
        layout.minimumLineSpacing = kCoachGridGap;
        layout.sectionInset = {0, kCoachGridGap, 0, kCoachGridGap};
        collectionView_ = ui::make<ui::CollectionView>(frame, layout);
        collectionView_->registerCell(MainCollectionCell::kReuseIdentifier,
                                      [width, height](const std::string&) {
                                          return ui::make<MainCollectionCell>(ui::Rect{0, 0, width, height});
                                      });
        // The page owns the grid, so the grid gets only weak pointers back; strong ones would form
        // a cycle.
        collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(selfAs(this)));
        collectionView_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(selfAs(this)));
        scrbk_->addSubview(collectionView_);
    }
    // Runs on every call, since the number of subjects, and with it the height, may differ from
    // the last layout.
    collectionView_->setFrame(frame);
    collectionView_->reloadData();
}

// Replaces the section instead of updating it, taking the old one out first so that two do not lie
// on top of each other. parseReply must have run, because at() throws when dicInfo_ has no "LIST".
// The height is passed as 0 since the section sets its own.
void SingleCoachViewController::placeSection(double top) {
    if (infoView_) {
        infoView_->removeFromSuperview();
    }
    infoView_ = SingleCoachCollectionView::initWithFrame_withDataSource_withTitle_withBtnName(
        {0, top, ui::Screen::main().width(), 0}, dicInfo_.at("LIST"), kRecommendTitle, moreButtonName());
    infoView_->delegate = std::weak_ptr<SingleCoachCollectionDelegate>(selfAs(this));
    scrbk_->addSubview(infoView_);
}

void SingleCoachViewController::handleRefusal(const nlohmann::json& reply) {
    showTip(replyRefusalText(reply, "desc"));
}

void SingleCoachViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// Does nothing when the page is in no navigation controller or the screen is null.
void SingleCoachViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    if (const auto navigation = navigationController(); navigation && screen) {
        navigation->pushViewController(screen, true);
    }
}

// ---- Grid and section ----

int SingleCoachViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(collectionViewManager_.emotions.size());
}

std::shared_ptr<ui::CollectionViewCell> SingleCoachViewController::cellForItem(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // The cast relies on placeGrid having registered a factory for this identifier that makes a
    // MainCollectionCell.
    auto cell = std::dynamic_pointer_cast<MainCollectionCell>(
        view.dequeueReusableCell(MainCollectionCell::kReuseIdentifier, indexPath));
    cell->setItem(collectionViewManager_.emotions.at(static_cast<std::size_t>(indexPath.item())));
    return cell;
}

void SingleCoachViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // A negative item would wrap to a huge unsigned value, so the one comparison below covers both
    // ends of the range.
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index < arrItems_.size()) {
        openSubject(arrItems_[index]);
    }
}

void SingleCoachViewController::openSubject(const Subject& subject) {
    const auto course = KXCourseViewController::initWithResId(subject.resId);
    course->setTitle(subject.resName);
    push(course);
}

void SingleCoachViewController::TouchUpRightBtnofView(int) {
    push(KXTableViewController::initWithTableStyle(KXTableViewController::kMoreStyle));
}

void SingleCoachViewController::TouchItem_ofView(int index, int) {
    // value() returns a copy, which the const reference keeps alive to the end of the method, so
    // the item taken from it stays valid. Before any reply the default empty array makes every
    // index out of range and the tap is ignored.
    const auto& list = dicInfo_.value("LIST", nlohmann::json::array());
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return;
    }
    const auto& item = list.at(static_cast<std::size_t>(index));
    const auto page = KXWebViewController::initWithResId_type(stringForKey(item, "res_id"),
                                                              KXWebViewController::kResourcePage);
    page->setTitle(stringForKey(item, "res_name"));
    push(page);
}

}  // namespace lumesca
