/*
 * Runs the page of one course: it requests an edition, keeps each decoded edition by id, and draws
 * the table from isEmpty_, isCatelogue_ and courseModel_. init wires up the table and sends the
 * first request; after that the header callbacks switch edition or tab, and the other callbacks
 * open further screens or files. A reply reaches showEdition only while its ticket is the latest,
 * and choices that need no request drop the outstanding ticket instead. The table methods share
 * one order of cases, the notice first, then the introduction, then the chapters, and have to stay
 * in step with each other.
 */
#include "courseshop/KXCourseViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseCell.h"
#include "courseshop/CourseFileActions.h"
#include "courseshop/CourseSectionView.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseTextCell.h"
#include "courseshop/CourseVideoPlayer.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXDataModel.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kCourseBarIconSide = 25;
constexpr double kCourseBarIconTop = 30;

}  // namespace

KXCourseViewController::KXCourseViewController(std::string resId)
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Plain, false, false, false)),
      resId_(std::move(resId)) {}

KXCourseViewController::~KXCourseViewController() = default;

// The id becomes text here because the same string serves as the request parameter and as the key
// in yearDataDict_.
std::shared_ptr<KXCourseViewController> KXCourseViewController::initWithResId(const nlohmann::json& resId) {
    return ui::make<KXCourseViewController>(resourceIdText(resId));
}

// This wiring hands out weak references to the page, which need a shared owner; none exists yet
// while the constructor runs.
void KXCourseViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setShowsVerticalScrollIndicator(false);
    tableView()->setTableHeaderView(headerView());
    tableView()->registerCell(CourseCell::kReuseIdentifier,
                              [](const std::string& identifier) { return ui::make<CourseCell>(identifier); });
    tableView()->registerCell(CourseTextCell::kReuseIdentifier, [](const std::string& identifier) {
        return ui::make<CourseTextCell>(identifier);
    });
    isCatelogue_ = true;
    requestCourseData(resId_);
    // The handler holds the page weakly, so the subscription does not keep a closed page alive.
    followOwner(CourseShopNotifications::kCourseUpdate, nullptr,
                [weak = std::weak_ptr<KXCourseViewController>(self)](const nlohmann::json&) {
                    if (const auto page = weak.lock()) {
                        page->updateNotification();
                    }
                });
}

void KXCourseViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    const double width = ui::Screen::main().width();
    // The outer lambda may capture this because it runs only inside viewDidLoad. The tap handler
    // outlives that call, so it keeps a weak reference and its own copy of the member pointer.
    const auto barIcon = [this](const char* image, const char* spokenName, double x,
                                void (KXCourseViewController::*action)()) {
        auto button =
            ui::make<ui::Button>(ui::Rect{x, kCourseBarIconTop, kCourseBarIconSide, kCourseBarIconSide});
        button->setImage(ui::Image::named(image));
        button->setAccessibilityLabel(spokenName);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<KXCourseViewController>(selfAs(this)), action](ui::Control&) {
                              if (const auto page = weak.lock()) {
                                  ((*page).*action)();
                              }
                          });
        navigationBG->addSubview(button);
        return button;
    };
    // Both icons are placed from the right edge. On a screen 375 wide this one starts at 375 - 25
    // - 10 = 340 and the search icon at 375 - 50 - 25 = 300, which leaves a gap of 15 between
    // them.
    homeButton_ = barIcon("kxshopping", "我的书包", width - kCourseBarIconSide - 10,
                          &KXCourseViewController::homeClicked);
    searchButton_ = barIcon("search", "搜索", width - 2 * kCourseBarIconSide - 25,
                            &KXCourseViewController::searchClicked);
}

// Created on first use, so setTitle and init can reach it in either order and still share one
// header with its delegate set.
const std::shared_ptr<CourseHeaderView>& KXCourseViewController::headerView() {
    if (!headerView_) {
        headerView_ = ui::make<CourseHeaderView>();
        headerView_->delegate = std::weak_ptr<CourseHeaderDelegate>(selfAs(this));
    }
    return headerView_;
}

void KXCourseViewController::setTitle(std::string title) {
    // The header takes the title first, because the next line moves the string away.
    headerView()->setTitle(title);
    SpeRefreshAndLoadViewController::setTitle(std::move(title));
}

// ---- Loading ----

void KXCourseViewController::requestCourseData(const std::string& resId) {
    // Only the pending id changes here. resId_ stays on the edition on show, so ordering or
    // opening the course page while the reply is out still concerns what the user sees.
    pendingResId_ = resId;
    showWaitingView();
    // Asking for a new ticket makes the earlier ones stale, so of several quick picks only the
    // last can be shown, whatever order the replies arrive in.
    const auto ticket = editionRequest_.ask();
    const std::weak_ptr<KXCourseViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
            kComboType, resId, "", "",
            [weak, resId, ticket](const nlohmann::json& reply) {
                const auto page = weak.lock();
                // A reply for an edition the user has left since, or of an earlier reload, shows nothing.
                if (!page || !ticket.isLatest()) {
                    // The waiting view is left alone: either a newer request still needs it, or
                    // whatever settled the choice has already removed it.
                    LOG_INFO("course edition {} dropped: no longer asked for", resId);
                    return;
                }
                // Cleared before the status is checked, so a refused edition does not stay pending
                // and a later update notification reloads the edition in resId_.
                page->pendingResId_.reset();
                page->removeAllWaitingView();
                if (!isReplySuccess(reply)) {
                    page->showTip(replyRefusalText(reply, "desc"));
                    return;
                }
                auto model = CourseModel::creatModelWithDictonary(reply);
                // The cache and the page hold the same model object, so state kept in it, such as
                // a chapter's isOn, is still there when the edition is picked again.
                page->yearDataDict_[resId] = model;
                page->showEdition(resId, model);
            },
            [weak, resId, ticket](const ApiOperationPtr&, const ApiError&) {
                const auto page = weak.lock();
                // A stale failure is dropped too; otherwise it would clear the pending id and
                // waiting view of the newer request and show a tip for an edition nobody is
                // waiting for.
                if (!page || !ticket.isLatest()) {
                    LOG_INFO("course edition {} dropped: no longer asked for", resId);
                    return;
                }
                page->pendingResId_.reset();
                page->removeAllWaitingView();
                page->showTip(kNetworkFailure);
            });
}

// resId_ and courseModel_ change together here so that actions and table refer to the same
// edition. The fields are set before the reload because the table reads them during it. The chosen
// tab is kept.
void KXCourseViewController::showEdition(const std::string& resId, const CourseModel::Ptr& model) {
    resId_ = resId;
    courseModel_ = model;
    isEmpty_ = false;
    headerView()->setModel(model);
    reloadDeals();
}

void KXCourseViewController::updateNotification() {
    // All cached editions go, not just the current one, so each is fetched afresh when next
    // picked. With "12" on show and "15" pending, "15" is requested again; with nothing pending,
    // "12" is.
    yearDataDict_.clear();
    requestCourseData(pendingResId_.value_or(resId_));
}

void KXCourseViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

void KXCourseViewController::push(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
    // Does nothing when the page is outside a navigation stack or the screen is null, so callers
    // pass on created controllers unchecked.
    if (const auto navigation = navigationController(); navigation && screen) {
        navigation->pushViewController(screen, animated);
    }
}

// ---- Header ----

void KXCourseViewController::courseHeaderYearClicked(const std::optional<std::string>& yearId) {
    // No id means there is no edition to request. The outstanding ticket is dropped first, or a
    // late reply would replace the notice.
    if (!yearId) {
        pendingResId_.reset();
        editionRequest_.dropAll();
        removeAllWaitingView();
        isEmpty_ = true;
        reloadDeals();
        return;
    }
    isEmpty_ = false;
    // A cached edition appears at once, and a request still out for another one is dropped so that
    // it cannot take over later. Its reply is not cached either, so picking that edition again
    // sends a new request.
    if (const auto cached = yearDataDict_.find(*yearId); cached != yearDataDict_.end()) {
        pendingResId_.reset();
        editionRequest_.dropAll();
        removeAllWaitingView();
        showEdition(*yearId, cached->second);
        return;
    }
    requestCourseData(*yearId);
}

void KXCourseViewController::courseHeaderCategory(bool isCatalogue) {
    // Switching tabs needs no request, as both draw on courseModel_. While isEmpty_ is set the
    // notice stays, because the table tests that flag first.
    isCatelogue_ = isCatalogue;
    reloadDeals();
}

void KXCourseViewController::courseHeaderViewClicked() {
    const auto page = KXWebViewController::initWithResId_type(resId_, KXWebViewController::kResourcePage);
    page->setTitle(courseModel_ ? courseModel_->title : std::string());
    push(page);
}

void KXCourseViewController::courseHeaderBecomeMember() {
    push(KXWebViewController::staticPage());
}

void KXCourseViewController::courseHeaderOrder() {
    const auto order = KXWebViewController::initWithResId_type(resId_, KXWebViewController::kOrderPage);
    order->setTitle(kOrderTitle);
    // The order page owns this block, so it refers back to the course page weakly and pushes
    // nothing once that page is gone.
    order->setBuySuccessBlock([weak = std::weak_ptr<KXCourseViewController>(selfAs(this))] {
        if (const auto page = weak.lock()) {
            page->push(ui::ClassRegistry::shared().createController(kBoughtListClass), false);
        }
    });
    push(order);
}

void KXCourseViewController::courseSectionIsOnWithSection(int section) {
    // The row count is read again from the chapter's isOn, so the flag must already have changed
    // when this is called.
    tableView()->reloadSections({section});
}

void KXCourseViewController::courseSectionBuyWithNId(const nlohmann::json& chapterId) {
    // Uses the same order page as the whole course, but with the chapter's id in place of resId_.
    const auto page = KXWebViewController::initWithResId_type(chapterId, KXWebViewController::kOrderPage);
    page->setTitle(kChapterBuyTitle);
    push(page);
}

void KXCourseViewController::courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file,
                                                              bool isVideo) {
    if (!file) {
        return;
    }
    if (isVideo) {
        CourseFileActions::playVideo(selfAs(this), *file, courseModel_.get());
        return;
    }
    CourseFileActions::openDocument(*file, CourseFileActions::downloadTypeOf(*file));
}

void KXCourseViewController::searchClicked() {
    push(KXTableViewController::initWithTableStyle(KXTableViewController::kSearchStyle));
}

void KXCourseViewController::homeClicked() {
    push(ui::ClassRegistry::shared().createController(kBagClass));
}

// ---- The table ----

int KXCourseViewController::numberOfSections(ui::TableView&) {
    if (isEmpty_ || !isCatelogue_) {
        return 1;
    }
    // Zero sections until the first model arrives. numberOfRows and cellForRow rely on this, as
    // they use courseModel_ unchecked.
    return courseModel_ ? static_cast<int>(courseModel_->knowledges.size()) : 0;
}

int KXCourseViewController::numberOfRows(ui::TableView&, int section) {
    if (isEmpty_ || !isCatelogue_) {
        return 1;
    }
    const auto& chapter = courseModel_->knowledges.at(static_cast<std::size_t>(section));
    // A closed chapter has no rows but keeps its section, so its header remains to open it again.
    return chapter->isOn ? static_cast<int>(chapter->attachments.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXCourseViewController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    if (isEmpty_ || !isCatelogue_) {
        // The casts here and below rely on init having registered the matching cell class under
        // each identifier.
        auto cell = std::dynamic_pointer_cast<CourseTextCell>(
            table.dequeueReusableCell(CourseTextCell::kReuseIdentifier, indexPath));
        cell->setStyle(isEmpty_ ? CourseTextCell::kNoticeStyle : CourseTextCell::kIntroductionStyle);
        cell->setIntroText(isEmpty_ ? std::string(kNotOnSaleText)
                                    : (courseModel_ ? courseModel_->introduce : std::string()));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<CourseCell>(
        table.dequeueReusableCell(CourseCell::kReuseIdentifier, indexPath));
    // Cells are reused, so delegate and file are set for each row.
    cell->delegate = std::weak_ptr<CourseCellDelegate>(selfAs(this));
    cell->setModel(courseModel_->knowledges.at(static_cast<std::size_t>(indexPath.section))
                       ->attachments.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> KXCourseViewController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    if (isEmpty_) {
        // The notice fills what the header leaves free: a table 600 high with a header of 220
        // gives a row of 380.
        return table.frame().height() - headerView()->frame().height();
    }
    if (!isCatelogue_) {
        // Measured from the same text that cellForRow displays; the two must stay the same or the
        // row will not fit.
        return CourseTextCell::heightForText(courseModel_ ? courseModel_->introduce : std::string());
    }
    return CourseCell::kHeight;
}

std::optional<double> KXCourseViewController::heightForHeader(ui::TableView&, int) {
    // The single-row modes have no chapter header, matching the null view from viewForHeader.
    return isEmpty_ || !isCatelogue_ ? 0.0 : CourseSectionView::kHeight;
}

std::shared_ptr<ui::View> KXCourseViewController::viewForHeader(ui::TableView&, int section) {
    if (isEmpty_ || !isCatelogue_ || !courseModel_) {
        return nullptr;
    }
    auto header = CourseSectionView::initWithSection_model(
        section, courseModel_->knowledges.at(static_cast<std::size_t>(section)));
    header->delegate = std::weak_ptr<CourseSectionDelegate>(selfAs(this));
    return header;
}

}  // namespace lumesca
