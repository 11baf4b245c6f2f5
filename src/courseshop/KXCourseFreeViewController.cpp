/*
 * Runs a page that shows the files of one course edition, grouped into chapters that fold. init
 * builds the views and asks for the course list, whose first entry is then loaded as the opening
 * edition. The course picker and the year sheet lead either to a new request or to a reply already
 * kept in yearDataDict_, and both paths end in showEdition, which swaps the model and reloads the
 * table. editionRequest_ ties these paths together so that a late reply can't replace a newer
 * choice. isEmpty_ switches the whole table to a single notice row.
 */
#include "courseshop/KXCourseFreeViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseCell.h"
#include "courseshop/CourseFileActions.h"
#include "courseshop/CourseSectionView.h"
#include "courseshop/CourseTextCell.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Too small to be seen as a gap under a chapter, yet not zero.
constexpr double kCoursewareFooterHeight = 0.00001;
constexpr double kCoursewareIconSide = 12;

ui::Color coursewareBackground() {
    return ui::Color::rgb(243, 244, 246);
}

}  // namespace

LUMESCA_REGISTER_CLASS(KXCourseFreeViewController)

KXCourseFreeViewController::KXCourseFreeViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Grouped, false, false, false)) {}

KXCourseFreeViewController::~KXCourseFreeViewController() = default;

// The header comes first because the table's top edge is taken from its frame. The request comes
// last, since its replies use the header picture and the table set up here.
void KXCourseFreeViewController::init() {
    SpeRefreshAndLoadViewController::init();
    buildHeader();
    const auto& screen = ui::Screen::main();
    const double top = headerView_->frame().maxY();
    tableView()->setFrame({0, top, screen.width(), screen.height() - top});
    const auto self = selfAs(this);
    // The page holds the table, so the table gets only weak pointers back to the page.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setShowsVerticalScrollIndicator(false);
    tableView()->setBackgroundColor(coursewareBackground());
    // cellForRow casts dequeued cells to these classes without testing the result, so each
    // identifier must stay registered with its matching class.
    tableView()->registerCell(CourseCell::kReuseIdentifier,
                              [](const std::string& identifier) { return ui::make<CourseCell>(identifier); });
    tableView()->registerCell(CourseTextCell::kReuseIdentifier, [](const std::string& identifier) {
        return ui::make<CourseTextCell>(identifier);
    });
    isCatelogue_ = true;
    requestCouse();
}

void KXCourseFreeViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(coursewareBackground());
}

void KXCourseFreeViewController::buildHeader() {
    const double width = ui::Screen::main().width();
    headerView_ = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kHeaderHeight});
    headerView_->setBackgroundColor(coursewareBackground());
    view()->addSubview(headerView_);
    // Each button gives up half a point at the middle, which lets the header background show as a
    // divider. At a width of 400 they cover 0 to 199.5 and 200.5 to 400.
    const double half = width / 2;
    courseButton_ = makeFilterButton(kCourseButtonTitle, {0, 0, half - 0.5, kFilterButtonHeight},
                                     &KXCourseFreeViewController::courseButtonClicked);
    yearButton_ = makeFilterButton(kYearButtonTitle, {half + 0.5, 0, half - 0.5, kFilterButtonHeight},
                                   &KXCourseFreeViewController::yearButtonClicked);
    courseButton_->setSelected(true);
    subjectImage_ =
        ui::make<ui::ImageView>(ui::Rect{0, kFilterButtonHeight, width, kHeaderHeight - kFilterButtonHeight});
    // Stays until a course chosen in the picker has loaded; the opening request passes no subject
    // and leaves it alone.
    subjectImage_->setImage(ui::Image::named("math_art"));
    headerView_->addSubview(subjectImage_);
}

std::shared_ptr<ui::Button> KXCourseFreeViewController::makeFilterButton(
    const char* title, ui::Rect frame, void (KXCourseFreeViewController::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::white());
    button->setTitle(title);
    button->setTitleColor(ui::Color::darkGray());
    button->setTitleColor(ui::Color::rgb(53, 195, 169), ui::ControlState::Selected);
    button->titleLabel()->setFont(ui::Font::system(14));
    button->setImage(ui::Image::named("drop_circle"));
    // The left inset of half the width plus the icon side pushes the arrow to the right of the
    // title.
    button->setImageEdgeInsets({0, frame.width() / 2 + kCoursewareIconSide, 0, 0});
    // The page holds the button, so the action refers back to the page weakly and does nothing
    // once it is gone.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<KXCourseFreeViewController>(selfAs(this)), action](ui::Control&) {
                          if (const auto page = weak.lock()) {
                              ((*page).*action)();
                          }
                      });
    headerView_->addSubview(button);
    return button;
}

// Keeps exactly one of the two buttons highlighted. The click handlers call it first, so the
// highlight moves even when there is nothing to choose from.
void KXCourseFreeViewController::selectFilter(bool course) {
    courseButton_->setSelected(course);
    yearButton_->setSelected(!course);
}

// ---- Loading ----

void KXCourseFreeViewController::requestCouse() {
    // Weak, so a reply that arrives after the page is closed is ignored and the request doesn't
    // keep the page alive.
    const std::weak_ptr<KXCourseFreeViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getIndexDataWithType_zhyjyear_successBlock_failedBlock(
        kCourseType, "",
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            if (!isReplySuccess(reply)) {
                page->showTip(replyRefusalText(reply));
                return;
            }
            const auto resources = reply.value("resources", nlohmann::json());
            // Anything other than an array becomes an empty one, so the picker methods can rely on
            // size() and at().
            page->courseList_ = resources.is_array() ? resources : nlohmann::json::array();
            // The first course opens by itself. With an empty list no edition is requested and the
            // table stays without sections.
            if (!page->courseList_.empty()) {
                page->requestCourseData(stringForKey(page->courseList_.at(0), "res_id"), std::nullopt);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            LOG_WARN("course list failed: {}", error.message);
            if (const auto page = weak.lock()) {
                page->showTip(kCourseListFailure);
            }
        });
}

void KXCourseFreeViewController::requestCourseData(const std::string& resId,
                                                   std::optional<std::string> subject) {
    // The waiting view is taken down only by the latest request or by stopAskingForEdition. If A
    // is asked for and then B, A's reply leaves it up for B.
    showWaitingView();
    const auto ticket = editionRequest_.ask();
    const std::weak_ptr<KXCourseFreeViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
            kCourseType, resId, "", "",
            [weak, resId, subject, ticket](const nlohmann::json& reply) {
                const auto page = weak.lock();
                if (!page) {
                    return;
                }
                // Kept for its edition whether or not the user has chosen another since.
                if (isReplySuccess(reply)) {
                    // The year sheet looks here by edition id before it asks the server again.
                    page->yearDataDict_[resId] = reply;
                }
                // Everything below changes what the user sees, so an outdated reply must stop
                // here.
                if (!ticket.isLatest()) {
                    return;
                }
                page->removeAllWaitingView();
                if (!isReplySuccess(reply)) {
                    page->showTip(replyRefusalText(reply, "desc"));
                    return;
                }
                // The picture changes only once the course has loaded, so a refused request leaves
                // the old picture with the old files.
                if (subject) {
                    page->subjectImage_->setImage(ui::Image::named(*subject));
                }
                page->showEdition(resId, reply);
            },
            ticket.bind(weak, [](KXCourseFreeViewController& page, const ApiOperationPtr&, const ApiError&) {
                // A failure leaves resId_ and courseModel_ untouched, so the edition on screen
                // remains usable.
                page.removeAllWaitingView();
                page.showTip(kNetworkFailure);
            }));
}

// For choices that need no request. Dropping the pending one keeps its reply from replacing the
// choice, and because outdated replies return before clearing the waiting view, it has to be
// cleared here.
void KXCourseFreeViewController::stopAskingForEdition() {
    editionRequest_.dropAll();
    removeAllWaitingView();
}

// Shared by fresh and kept replies. All three members must be set before the reload, because the
// table methods read isEmpty_ and courseModel_; resId_ lets actionDone recognise the edition
// already shown.
void KXCourseFreeViewController::showEdition(const std::string& resId, const nlohmann::json& reply) {
    resId_ = resId;
    isEmpty_ = false;
    courseModel_ = CourseModel::creatFreeModelWithDictonary(reply);
    reloadDeals();
}

void KXCourseFreeViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- Choosing a course ----

void KXCourseFreeViewController::courseButtonClicked() {
    selectFilter(true);
    if (courseList_.size() < 2) {
        showTip(kTooFewChoices);
        return;
    }
    sheet_ = BottomPickerView::styleDefault(kPickerTitle);
    sheet_->setDelegate(std::static_pointer_cast<BottomPickerViewDelegate>(selfAs(this)));
    // Preselects the middle row: 5 courses give row 2, and 2 courses give row 1.
    sheet_->selectRow_inComponent_animated(static_cast<int>(courseList_.size() / 2), 0, true);
    sheet_->show(selfAs(this));
}

// Closes the picker without reading its row, so the current edition and any request under way
// carry on.
void KXCourseFreeViewController::actionCancle() {
    if (sheet_) {
        sheet_->dismiss(selfAs(this));
    }
}

void KXCourseFreeViewController::actionDone() {
    if (!sheet_) {
        return;
    }
    const int row = sheet_->selectedRowInComponent(0);
    sheet_->dismiss(selfAs(this));
    // Covers a picker with no selected row and a row beyond the current list.
    if (row < 0 || static_cast<std::size_t>(row) >= courseList_.size()) {
        return;
    }
    const auto& entry = courseList_.at(static_cast<std::size_t>(row));
    const std::string chosen = stringForKey(entry, "res_id");
    // This edition is already loaded, so nothing is fetched, but a request for another one must be
    // dropped or its reply would still replace it.
    if (chosen == resId_) {
        stopAskingForEdition();
        return;
    }
    requestCourseData(chosen, stringForKey(entry, "subject"));
}

int KXCourseFreeViewController::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(courseList_.size());
}

// Out-of-range rows get no title instead of making at() throw.
std::optional<std::string> KXCourseFreeViewController::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || static_cast<std::size_t>(row) >= courseList_.size()) {
        return std::nullopt;
    }
    return stringForKey(courseList_.at(static_cast<std::size_t>(row)), "res_name");
}

// ---- Choosing a year edition ----

void KXCourseFreeViewController::yearButtonClicked() {
    selectFilter(false);
    // The editions come from the loaded model, so before the first edition has arrived the user
    // gets the same tip as for a single edition.
    if (!courseModel_ || courseModel_->yearsubjects.size() < 2) {
        showTip(kTooFewChoices);
        return;
    }
    // The cancel button takes index 0, so the editions added below start at 1.
    auto sheet = ui::make<ui::ActionSheet>(kYearSheetTitle, std::string("取消"), std::nullopt,
                                           std::vector<std::string>{});
    for (const auto& edition : courseModel_->yearsubjects) {
        sheet->addButton(edition->year);
    }
    sheet->setTag(kYearSheetTag);
    sheet->setHandler(
        [weak = std::weak_ptr<KXCourseFreeViewController>(selfAs(this))](ui::Alert&, int index) {
            if (const auto page = weak.lock()) {
                page->actionSheet_clickedButtonAtIndex(index);
            }
        });
    sheet->showInView(view());
}

// Index 2 means yearsubjects[1]; 0 and negative values are a cancel. The upper limit is tested
// against the model held now, since a reply may have replaced it while the sheet was open.
void KXCourseFreeViewController::actionSheet_clickedButtonAtIndex(int index) {
    if (index <= 0 || !courseModel_ || static_cast<std::size_t>(index) > courseModel_->yearsubjects.size()) {
        return;
    }
    const auto& edition = courseModel_->yearsubjects.at(static_cast<std::size_t>(index - 1));
    // An edition without an id can't be requested, so the notice row is shown instead.
    // courseModel_ is kept, which lets the year button list the editions again.
    if (!edition->yearId) {
        stopAskingForEdition();
        isEmpty_ = true;
        reloadDeals();
        return;
    }
    if (const auto cached = yearDataDict_.find(*edition->yearId); cached != yearDataDict_.end()) {
        // A request still under way would otherwise bring its own edition up over this one.
        stopAskingForEdition();
        showEdition(cached->first, cached->second);
        return;
    }
    // No subject is passed, so the header picture stays as it is.
    requestCourseData(*edition->yearId, std::nullopt);
}

// ---- The table ----

int KXCourseFreeViewController::numberOfSections(ui::TableView&) {
    // The notice needs one section with one row. Without a model the answer is 0 sections, which
    // is why the row methods can use courseModel_ unchecked.
    if (isEmpty_) {
        return 1;
    }
    return courseModel_ ? static_cast<int>(courseModel_->knowledges.size()) : 0;
}

int KXCourseFreeViewController::numberOfRows(ui::TableView&, int section) {
    if (isEmpty_) {
        return 1;
    }
    const auto& chapter = courseModel_->knowledges.at(static_cast<std::size_t>(section));
    // A folded chapter keeps its section and header but reports no rows: with 4 attachments the
    // answer is 4 when isOn is set and 0 otherwise.
    return chapter->isOn ? static_cast<int>(chapter->attachments.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXCourseFreeViewController::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    if (isEmpty_) {
        auto cell = std::dynamic_pointer_cast<CourseTextCell>(
            table.dequeueReusableCell(CourseTextCell::kReuseIdentifier, indexPath));
        cell->setStyle(CourseTextCell::kNoticeStyle);
        cell->setIntroText(kComingSoon);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<CourseCell>(
        table.dequeueReusableCell(CourseCell::kReuseIdentifier, indexPath));
    // Set on each pass because a dequeued cell may be new or reused.
    cell->delegate = std::weak_ptr<CourseCellDelegate>(selfAs(this));
    const auto& chapter = courseModel_->knowledges.at(static_cast<std::size_t>(indexPath.section));
    cell->setModel(chapter->attachments.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> KXCourseFreeViewController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    // The notice row fills the table's full height.
    return isEmpty_ ? table.frame().height() : CourseCell::kHeight;
}

std::optional<double> KXCourseFreeViewController::heightForHeader(ui::TableView&, int) {
    return isEmpty_ ? 0.0 : CourseSectionView::kHeight;
}

std::optional<double> KXCourseFreeViewController::heightForFooter(ui::TableView&, int) {
    return kCoursewareFooterHeight;
}

std::shared_ptr<ui::View> KXCourseFreeViewController::viewForHeader(ui::TableView&, int section) {
    if (isEmpty_ || !courseModel_) {
        return nullptr;
    }
    // The header receives its section number along with the chapter, and
    // courseSectionIsOnWithSection takes such a number to know what to reload.
    auto header = CourseSectionView::initWithFreeSection_model(
        section, courseModel_->knowledges.at(static_cast<std::size_t>(section)));
    header->delegate = std::weak_ptr<CourseSectionDelegate>(selfAs(this));
    return header;
}

void KXCourseFreeViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Selecting a row only clears the highlight; files are opened through the cell's delegate
    // call.
    table.deselectRow(indexPath, false);
}

// Only reloads: isOn must already have its new value, because numberOfRows reads it again during
// the reload.
void KXCourseFreeViewController::courseSectionIsOnWithSection(int section) {
    tableView()->reloadSections({section});
}

// A null file is ignored. The video flag isn't used, so both kinds open in the same way.
void KXCourseFreeViewController::courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool) {
    if (file) {
        CourseFileActions::openDocument(*file, CourseFileActions::kFreeDownloadType);
    }
}

}  // namespace lumesca
