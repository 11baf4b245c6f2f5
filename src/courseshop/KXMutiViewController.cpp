/*
 * Runs the bundle page: it asks for a course model, hands it to the header, and serves the table's
 * sections and rows from it. initWithResId_type has to come first, since it creates the header and
 * sends the first request. Replies pass through showReply, which for a package files them in a
 * cache keyed by sub-package id and subject position, and then reach setCourseModel, the one place
 * that changes the shown model. Header taps either switch tabs on the same model or choose another
 * variant, taken from the cache when it is there. A course update empties the cache and makes
 * earlier requests stale.
 */
#include "courseshop/KXMutiViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseCell.h"
#include "courseshop/CourseFileActions.h"
#include "courseshop/CourseSectionView.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseTextCell.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/ColorExpanded.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The presale value for which buying is disabled and files stay closed to users who have not
// bought.
constexpr std::int64_t kBundleComingPresale = 2;

}  // namespace

LUMESCA_REGISTER_CLASS(KXMutiViewController)

KXMutiViewController::KXMutiViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Grouped, false, false, false)) {}

KXMutiViewController::~KXMutiViewController() = default;

void KXMutiViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    const auto& screen = ui::Screen::main();
    buyButton_ = ui::make<ui::Button>(
        ui::Rect{0, screen.height() - kBuyButtonHeight, screen.width(), kBuyButtonHeight});
    buyButton_->setBackgroundColor(ColorExpanded::colorWithHexString("#06a98a").value_or(ui::Color::green()));
    buyButton_->setTitleColor(ui::Color::white());
    buyButton_->titleLabel()->setFont(ui::Font::system(13));
    // The action holds the page weakly, so the button does not keep its own page alive.
    buyButton_->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<KXMutiViewController>(selfAs(this))](ui::Control&) {
                              if (const auto page = weak.lock()) {
                                  page->buyClicked();
                              }
                          });
    view()->addSubview(buyButton_);
    setTitle(kTitle);
}

void KXMutiViewController::initWithResId_type(const std::string& resId, const std::string& type) {
    const auto& screen = ui::Screen::main();
    ui::Rect frame = tableView()->frame();
    // The table ends where the buy button begins: with a screen height of 667 and a table top at
    // 64 it becomes 667 - 64 - 44 = 559 high.
    frame.size.height = screen.height() - frame.y() - kBuyButtonHeight;
    tableView()->setFrame(frame);
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    leftPage_ = true;
    resId_ = resId;
    type_ = type;
    // type_ must be set by now, because the header chooses its layout from it when created and the
    // request below sends it.
    headerView_ = KXMutiHeaderView::initWithType(type_);
    headerView_->delegate = std::weak_ptr<KXMutiHeaderDelegate>(self);
    tableView()->setTableHeaderView(headerView_);
    tableView()->registerCell(CourseCell::kReuseIdentifier,
                              [](const std::string& identifier) { return ui::make<CourseCell>(identifier); });
    tableView()->registerCell(CourseTextCell::kReuseIdentifier, [](const std::string& identifier) {
        return ui::make<CourseTextCell>(identifier);
    });
    requestData(true);
    followOwner(CourseShopNotifications::kCourseUpdate, nullptr,
                [weak = std::weak_ptr<KXMutiViewController>(self)](const nlohmann::json&) {
                    if (const auto page = weak.lock()) {
                        page->updateNotification();
                    }
                });
}

// The variant is copied when the request leaves, since the user may choose another before the
// reply comes. The ticket is copied too, but it is renewed by updateNotification alone, so
// requests for different variants share one ticket. If subjects 1 and 2 are asked for in turn,
// both replies are accepted and cached and only subject 2 is shown; after a course update both
// would be dropped.
void KXMutiViewController::requestData(bool) {
    showWaitingView();
    const Variant asked = chosenVariant();
    const std::weak_ptr<KXMutiViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
            type_, resId_, asked.subjectId, asked.subComboType,
            [weak, asked, ticket = askedSinceUpdate_](const nlohmann::json& reply) {
                if (const auto page = weak.lock()) {
                    page->removeWaitingView();
                    // A stale reply still takes down its waiting view, but its content is ignored.
                    if (ticket.isLatest()) {
                        page->showReply(reply, asked);
                    }
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto page = weak.lock()) {
                    page->removeWaitingView();
                    page->showTip(kNetworkFailure);
                }
            });
}

void KXMutiViewController::showReply(const nlohmann::json& reply, const Variant& asked) {
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply, "desc"));
        return;
    }
    auto model = CourseModel::creatModelWithDictonary(reply);
    // A bundle that is not a package has a single variant, so its model is shown directly and not
    // cached.
    if (!isPackage()) {
        setCourseModel(std::move(model));
        return;
    }
    // Compared with the raw values that were asked, before the empty ones are filled in below;
    // comparing afterwards would make the first reply look like one for another variant.
    const bool stillChosen = asked.subComboType == subComboType_ && asked.subjectIndex == subjectIndex_;
    std::string subCombo = asked.subComboType;
    // The first request names no sub-package and no subject, so its reply is filed under the keys
    // the header will use later. If the first sub-package has id 12, the model goes to
    // ["12"]["0"], and a later return to that button finds it without a request.
    if (subCombo.empty() && !model->sub_combos.empty()) {
        subCombo = resourceIdText(model->sub_combos.front()->myId);
    }
    const std::string subjectIndex = asked.subjectIndex.empty() ? "0" : asked.subjectIndex;
    taozhuangCaches_[subCombo][subjectIndex] = model;
    if (stillChosen) {
        // The filled-in keys become the current choice, so later requests and comparisons use them
        // in place of the empty strings.
        subComboType_ = subCombo;
        subjectIndex_ = subjectIndex;
        setCourseModel(std::move(model));
    }
}

// Needs the header, so initWithResId_type must have run. The header takes the model first because
// that can change its height, and it is then installed in the table again with the new size.
void KXMutiViewController::setCourseModel(CourseModel::Ptr model) {
    courseModel_ = std::move(model);
    headerView_->setModel(courseModel_);
    tableView()->setTableHeaderView(headerView_);
    reloadDeals();
    // The button is null until viewDidLoad has run.
    if (!buyButton_) {
        return;
    }
    // Having bought wins over the pre-sale state: with isbuy 1 and presale 2 the button shows the
    // bought title.
    if (courseModel_->isbuy == 1) {
        buyButton_->setTitle(kBoughtTitle);
        buyButton_->setEnabled(false);
    } else if (courseModel_->presale == kBundleComingPresale) {
        buyButton_->setTitle(kComingTitle);
        buyButton_->setEnabled(false);
    } else {
        buyButton_->setTitle(kBuyTitle);
        buyButton_->setEnabled(true);
    }
}

void KXMutiViewController::buyClicked() {
    const auto page = KXWebViewController::initWithResId_type(
        resId_, isPackage() ? KXWebViewController::kBundleOrderPage : KXWebViewController::kOrderPage);
    page->setTitle(kOrderTitle);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void KXMutiViewController::updateNotification() {
    // The new ticket must be taken before requestData copies it, or the fresh reply would count as
    // stale.
    askedSinceUpdate_ = courseUpdates_.ask();
    if (isPackage()) {
        // Cached models still carry the purchase state from before the update, so none may be
        // shown again.
        taozhuangCaches_.clear();
    }
    requestData(true);
}

void KXMutiViewController::kxJiemiPageSelected(bool isFirst) {
    // Both tabs read the same model, so switching needs a table reload but no request.
    leftPage_ = isFirst;
    tableView()->reloadData();
}

void KXMutiViewController::kxTaozhuangSelectedCombo_subject(const std::string& subCombo, int subject) {
    subComboType_ = subCombo;
    subjectId_.clear();
    // The id is looked up in the model now shown, whose subjects the header's buttons were built
    // from. Subject 0, or a position outside the list, is sent with an empty id; subject 2 sends
    // the id of subjects[2].
    if (subject != 0 && courseModel_ && static_cast<std::size_t>(subject) < courseModel_->subjects.size()) {
        subjectId_ = resourceIdText(courseModel_->subjects[static_cast<std::size_t>(subject)]->myId);
    }
    subjectIndex_ = std::to_string(subject);
    // find is used because operator[] would insert an empty entry for a variant that has not been
    // loaded. A hit shows the cached model at once, inside the header's own tap handling.
    if (const auto variants = taozhuangCaches_.find(subComboType_); variants != taozhuangCaches_.end()) {
        if (const auto cached = variants->second.find(subjectIndex_); cached != variants->second.end()) {
            setCourseModel(cached->second);
            return;
        }
    }
    requestData(true);
}

void KXMutiViewController::courseSectionIsOnWithSection(int section) {
    // The reload makes numberOfRows read the chapter's isOn again, which opens or closes the
    // section.
    tableView()->reloadSections({section});
}

void KXMutiViewController::courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool isVideo) {
    if (!file || !courseModel_) {
        return;
    }
    // Both conditions are needed: a user who has bought can open files even while the bundle is
    // marked as coming.
    if (courseModel_->isbuy == 0 && courseModel_->presale == kBundleComingPresale) {
        showTip(kComingTitle);
        return;
    }
    if (isVideo) {
        CourseFileActions::playVideo(selfAs(this), *file, courseModel_.get());
        return;
    }
    CourseFileActions::openDocument(*file, CourseFileActions::downloadTypeOf(*file));
}

void KXMutiViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- The table ----

int KXMutiViewController::numberOfSections(ui::TableView&) {
    // With no model there are no sections, so the row methods, which use the model unchecked, are
    // not asked for anything.
    if (!courseModel_) {
        return 0;
    }
    return showsIntroduction() ? 1 : static_cast<int>(courseModel_->knowledges.size());
}

int KXMutiViewController::numberOfRows(ui::TableView&, int section) {
    if (showsIntroduction()) {
        return 1;
    }
    const auto& chapter = courseModel_->knowledges.at(static_cast<std::size_t>(section));
    // A closed chapter keeps its header but reports 0 rows; with five attachments it reports 5
    // once opened.
    return chapter->isOn ? static_cast<int>(chapter->attachments.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXMutiViewController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
    if (showsIntroduction()) {
        auto cell = std::dynamic_pointer_cast<CourseTextCell>(
            table.dequeueReusableCell(CourseTextCell::kReuseIdentifier, indexPath));
        cell->setStyle(CourseTextCell::kBundleStyle);
        cell->setModel(courseModel_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<CourseCell>(
        table.dequeueReusableCell(CourseCell::kReuseIdentifier, indexPath));
    // Set on each use because the table recycles cells.
    cell->delegate = std::weak_ptr<CourseCellDelegate>(selfAs(this));
    cell->setNeedTopLine(true);
    const auto& chapter = courseModel_->knowledges.at(static_cast<std::size_t>(indexPath.section));
    cell->setModel(chapter->attachments.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> KXMutiViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if (!showsIntroduction()) {
        return CourseCell::kHeight;
    }
    // The introduction row fills at least the space between header and buy button, so a short text
    // leaves no gap. With 300 of room, a text 120 high gets 300 and one 900 high gets 900. The
    // header's height must be final by then.
    const double room =
        ui::Screen::main().height() - kNavigationBarHeight - headerView_->frame().height() - kBuyButtonHeight;
    return std::max(
        CourseTextCell::heightForText_style(courseModel_->introduce, CourseTextCell::kBundleStyle), room);
}

std::optional<double> KXMutiViewController::heightForHeader(ui::TableView&, int) {
    // Zero height goes with the null view from viewForHeader: the introduction has no section
    // header.
    return showsIntroduction() ? 0.0 : CourseSectionView::kHeight;
}

std::shared_ptr<ui::View> KXMutiViewController::viewForHeader(ui::TableView&, int section) {
    if (showsIntroduction() || !courseModel_) {
        return nullptr;
    }
    auto header = CourseSectionView::initWithFreeSection_model(
        section, courseModel_->knowledges.at(static_cast<std::size_t>(section)));
    header->delegate = std::weak_ptr<CourseSectionDelegate>(selfAs(this));
    return header;
}

void KXMutiViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Selecting a row does nothing more than clear the highlight; files are opened through the
    // cell's delegate call, courseCellWatchWithModel_isVideo.
    table.deselectRow(indexPath, false);
}

}  // namespace lumesca
