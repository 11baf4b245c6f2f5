/*
 * Shows a city's resources for one grade, split into subject tabs, and loads further pages subject
 * by subject. One grade request brings the subjects with their first pages;
 * praseResourceListWithArray() turns it into the parallel titleArray_ and subjectIDArray_ plus one
 * page store per id in subjects_, then rebuilds the header. The table reads its rows through the
 * selected tab, so switching tabs needs no request. requestData() asks for the next page of the
 * subject shown, and picking another grade empties all of this before the new grade is requested.
 */
#include "city/LocalResourceListViewController.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "city/BWGradeList.h"
#include "city/CategoryTagView.h"
#include "city/CityChannel.h"
#include "city/GradeSelecteViewController.h"
#include "city/LocalCityDetailView.h"
#include "city/ResourceRowAction.h"
#include "city/ResourceSearchViewController.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/IntegerText.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/ValueText.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Lets rows() return a reference even when no subject is shown.
const std::vector<ResourceModel> kResourceListNoRows;

// Makes one model per element, in the reply's order; a value that is not an array gives an empty
// list.
std::vector<ResourceModel> resourceListModels(const nlohmann::json& list) {
    std::vector<ResourceModel> models;
    if (list.is_array()) {
        for (const auto& element : list) {
            ResourceModel model;
            model.encodeFromDictionary(element);
            models.push_back(std::move(model));
        }
    }
    return models;
}

}  // namespace

// Only load-more is switched on. There is no pull-down, so a grade is loaded again from
// viewWillAppear(), from the picker, or from requestData() when no subject is there.
LocalResourceListViewController::LocalResourceListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, true, false)) {}

void LocalResourceListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    // The table gets weak references to this controller, which itself holds the table; strong ones
    // would keep both alive for good.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void LocalResourceListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    const double width = ui::Screen::main().width();
    m_rightBtn->setFrame({width - 36, 29, 26, 26});
    m_rightBtn->setTitle(std::nullopt);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(ui::Image::named("search_circle"));
    // The button carries an image and no title, so this label is what a screen reader can
    // announce.
    m_rightBtn->setAccessibilityLabel("搜索");
    m_rightBtn->setHidden(false);
    // The action is stored in a button that the controller keeps, so it captures the controller
    // weakly to avoid an ownership cycle.
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<LocalResourceListViewController>(selfAs(this))](ui::Control&) {
                              if (const auto list = weak.lock()) {
                                  list->searchButtonClicked();
                              }
                          });
}

std::string LocalResourceListViewController::changeString(std::string_view text) {
    return CityChannel::changeString(text);
}

// Gives the grade to load when none was picked here. A parent gets the child's grade, or an empty
// string without a child; other users get their stored school type if it is in range, else
// kDefaultGrade.
std::string LocalResourceListViewController::chosenGrade() const {
    if (isParent) {
        return dto ? dto->gradeid : std::string();
    }
    const auto defaults = os::UserDefaults::standard();
    const std::int64_t schoolType = defaults->integerForKey(KEY_SCHOOLTYPE);
    // Both ends count: a stored 5 or 17 is used in its text form, while 4 or 18 falls through to
    // kDefaultGrade.
    if (schoolType >= 5 && schoolType <= 17) {
        return textForm(defaults->object(KEY_SCHOOLTYPE).value_or(nlohmann::json()));
    }
    return kDefaultGrade;
}

void LocalResourceListViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // While needRefresh_ is set, each appearance loads the grade again, also on the way back from
    // a detail page. The tab survives that because setUIWithArray() looks for selectID_. Once a
    // grade has been picked the flag is off and the loaded pages stay.
    if (needRefresh_) {
        gradeID_ = chosenGrade();
        requestResourceWithGradeID(gradeID_);
    }
}

void LocalResourceListViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

// ---- One grade ----

void LocalResourceListViewController::requestResourceWithGradeID(const std::string& gradeId) {
    showWaitingView();
    // The ticket is taken before sending, and both callbacks are bound to it and to a weak
    // reference, so neither keeps the controller alive.
    const auto ticket = gradeLoads_.ask();
    const std::weak_ptr<LocalResourceListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getResourceListWithCityID_WithGradeID_successedBlock_failedBolck(
        CityChannel::cityId(), gradeId,
        // Its landing ends the indicators whatever it says: a pull-up meanwhile waits for it.
        ticket.bind(weak,
                    [](LocalResourceListViewController& list, const nlohmann::json& reply) {
                        list.removeWaitingView();
                        if (isReplySuccess(reply)) {
                            list.praseResourceListWithArray(
                                dtoArrayForKey(reply, "subject").value_or(nlohmann::json::array()));
                        }
                        // Runs for a refused reply too. In that case the subjects and rows from
                        // before are still in place and are shown again.
                        list.reloadDeals();
                    }),
        ticket.bind(weak, [](LocalResourceListViewController& list, const ApiOperationPtr&, const ApiError&) {
            list.removeWaitingView();
            list.reloadDeals();
            list.showTip(CityChannel::kRequestFailed, 1);
        }));
}

// Replaces the whole grade. titleArray_ and subjectIDArray_ must stay the same length and order,
// since a tab's position indexes both.
void LocalResourceListViewController::praseResourceListWithArray(const nlohmann::json& subjects) {
    titleArray_.clear();
    subjectIDArray_.clear();
    subjects_.clear();
    for (const auto& subject : subjects) {
        const std::string name = stringForKey(subject, "name");
        const std::string id = stringForKey(subject, "id");
        titleArray_.push_back(name);
        subjectIDArray_.push_back(id);
        // The id is both the map key and the last argument given to the page store, so page.key()
        // can lead a later reply back to this entry. Resources are identified by resID.
        auto [entry, added] = subjects_.try_emplace(id, static_cast<std::size_t>(CityPager::kPageSize),
                                                    [](const ResourceModel& model) { return model.resID; }, id);
        // A repeated id still adds a tab but shares the one entry: ids 3, 5, 3 give three tabs and
        // two page stores.
        if (!added) {
            entry->second.startOver();  // the grade listed the subject twice: its last batch counts
        }
        // The first page of every subject came with the grade: page 2 follows, whatever it held.
        if (const auto page = entry->second.ask(true)) {
            // A subject without a "recourse" array lands an empty first page, so its tab is there
            // with no rows.
            entry->second.land(*page,
                               resourceListModels(dtoArrayForKey(subject, "recourse").value_or(nlohmann::json::array())),
                               2);
        }
    }
    // Must come after the loop: it selects a tab through showTab(), which reads both arrays and
    // shows that subject's rows from subjects_.
    setUIWithArray(titleArray_);
    reloadDeals();
}

// ---- Header ----

std::string LocalResourceListViewController::gradeLabelKey() const {
    // After a pick needRefresh_ is off, and for a parent the stored school type does not apply, so
    // in both cases the label follows gradeID_, passed through a number and back to text.
    // Otherwise the key is the stored school type, even one outside 5 to 17, which the caller's
    // fallback to gradeID_ then covers.
    if (!needRefresh_ || isParent) {
        return std::to_string(saturatingInt32Value(gradeID_));
    }
    return textForm(os::UserDefaults::standard()->object(KEY_SCHOOLTYPE).value_or(nlohmann::json()));
}

// Builds the header and the tab row anew for the given names, then restores the selection. The
// names must be those in titleArray_, because the tab tags made here are read as positions in that
// array.
void LocalResourceListViewController::setUIWithArray(const std::vector<std::string>& names) {
    const double width = ui::Screen::main().width();
    // The old views are taken off first; otherwise each load would stack another header and tab
    // row over the last.
    if (tagView_) {
        tagView_->removeFromSuperview();
    }
    tagView_ = ui::make<CategoryTagView>(kTitle, 0, true);
    tagView_->setFrame({0, kNavigationBarHeight, width, CategoryTagView::kHeight});
    view()->addSubview(tagView_);

    const std::string key = gradeLabelKey();
    gradeLabel_ = ui::make<ui::Label>(ui::Rect{width - 90, 5, 80, 20});
    gradeLabel_->setBackgroundColor(ui::Color::white());
    gradeLabel_->setTextColor(ui::Color::hex("747F8B"));
    gradeLabel_->setFont(ui::Font::system(12));
    gradeLabel_->setTextAlignment(ui::TextAlignment::Right);
    // A key the list does not name falls back to the grade shown.
    const auto name = BWGradeList::gradeNameForKey(key);
    // Three steps: the name for the key, then the name for gradeID_, then the bare gradeID_ text,
    // so the label shows something even for a grade the list does not know.
    gradeLabel_->setText(name.value_or(BWGradeList::gradeNameForKey(gradeID_).value_or(gradeID_)) + " >");
    gradeLabel_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(selfAs(this), &LocalResourceListViewController::moreLabelTap);
    gradeLabel_->addGestureRecognizer(tap);
    tagView_->addSubview(gradeLabel_);

    if (tabRow_) {
        tabRow_->removeFromSuperview();
    }
    tabRow_ = ui::make<ui::ScrollView>(ui::Rect{0, kNavigationBarHeight + CategoryTagView::kHeight, width, kTabRowHeight});
    tabRow_->setBackgroundColor(ui::Color::white());
    tabRow_->setBounces(false);
    tabRow_->setShowsHorizontalScrollIndicator(false);
    tabRow_->setShowsVerticalScrollIndicator(false);
    // Holds the right edge of the last tab placed, and so has to start from zero on each rebuild.
    contentSizeWidth_ = 0;
    const ui::Font font = ui::Font::system(13);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Short names get 42 points. Three such tabs start at x = 10, 62 and 114, which makes one
        // tab with its gap 52 points wide; longer names take their measured width.
        const double tabWidth = std::max(42.0, FontSizeUtil::sizeOfString_withFont(names[i], font).width);
        // The divider sits in the middle of the 10 point gap before a tab, so the first tab has
        // none: after a tab ending at 52 it is drawn at 57, and the next tab starts at 62.
        if (i > 0) {
            auto divider = ui::make<ui::View>(ui::Rect{contentSizeWidth_ + 5, 12, 0.5, 13});
            divider->setBackgroundColor(ui::Color::lightGray());
            tabRow_->addSubview(divider);
        }
        contentSizeWidth_ += 10;
        auto tab = ui::make<ui::Button>(ui::Rect{contentSizeWidth_, 0, tabWidth, kTabRowHeight - 1});
        tab->setTitle(names[i]);
        tab->setTitleColor(ui::Color::hex("747F8B"));
        tab->setTitleColor(ui::Color::hex("00A67E"), ui::ControlState::Selected);
        tab->titleLabel()->setFont(ui::Font::system(14));
        // The tag carries the tab's position; tipButtonClicked() subtracts kTabTag again and
        // showTab() finds the buttons by it.
        tab->setTag(kTabTag + static_cast<int>(i));
        tab->addAction(ui::ControlEvent::TouchUpInside,
                       [weak = std::weak_ptr<LocalResourceListViewController>(selfAs(this))](ui::Control& sender) {
                           if (const auto list = weak.lock()) {
                               list->tipButtonClicked(sender);
                           }
                       });
        tabRow_->addSubview(tab);
        contentSizeWidth_ += tabWidth;
    }
    // The content is at least as wide as the screen, so the foot line below spans it even with few
    // tabs. On a 375 point screen three 42 point tabs give 375, while eight give 8 * 52 + 10 = 426
    // and can scroll.
    tabRow_->setContentSize({std::max(width, contentSizeWidth_ + 10), kTabRowHeight});
    auto foot = ui::make<ui::View>(ui::Rect{0, kTabRowHeight - 1, std::max(width, contentSizeWidth_ + 10), 1});
    foot->setBackgroundColor(ui::Color::hex("EEEEEE"));
    tabRow_->addSubview(foot);
    view()->addSubview(tabRow_);
    layoutTable();

    // The tab shown stays the subject paged: the one last shown (or picked), found by its id, else by its
    // name, else the first.
    std::size_t position = 0;
    if (const auto byId = std::find(subjectIDArray_.begin(), subjectIDArray_.end(), selectID_);
        byId != subjectIDArray_.end()) {
        position = static_cast<std::size_t>(byId - subjectIDArray_.begin());
    } else if (const auto byName = std::find(titleArray_.begin(), titleArray_.end(), selectName_);
               byName != titleArray_.end()) {
        position = static_cast<std::size_t>(byName - titleArray_.begin());
    }
    // With no names nothing is selected, and selectID_ and selectName_ keep their values for the
    // next grade that lands.
    if (!names.empty()) {
        showTab(position);
        scrollIndex_ = static_cast<std::int64_t>(position) + 1;
        // Counts how many 52 point tabs fit: 375 / 52 is about 7.2. If the chosen tab is the 8th
        // of 8, the row moves by (8 - 7.2) * 52, about 41 points, which brings the end of the last
        // tab to the screen's right edge. The sum takes every tab as 52 points wide.
        const double perScreen = width / 52;
        if (static_cast<double>(scrollIndex_) > perScreen) {
            tabRow_->setContentOffset({(static_cast<double>(names.size()) - perScreen) * 52, 0}, true);
        }
    }
}

void LocalResourceListViewController::layoutTable() {
    const auto& screen = ui::Screen::main();
    // The table starts below the navigation bar, the grade header and the tab row, and takes the
    // rest of the screen.
    const double top = kNavigationBarHeight + CategoryTagView::kHeight + kTabRowHeight;
    tableView()->setFrame({0, top, screen.width(), screen.height() - top});
}

void LocalResourceListViewController::showTab(std::size_t position) {
    // Covers a tap on a tab whose subjects have been cleared meanwhile, and keeps the array reads
    // below in range.
    if (position >= titleArray_.size()) {
        return;
    }
    for (std::size_t i = 0; i < titleArray_.size(); ++i) {
        if (const auto tab = std::dynamic_pointer_cast<ui::Button>(tabRow_->viewWithTag(kTabTag + static_cast<int>(i)))) {
            tab->setSelected(i == position);
        }
    }
    // The selection is stored as id and name as well as position: rows are looked up by name
    // through shownPosition(), and a rebuilt header finds its tab by id first.
    selectID_ = subjectIDArray_[position];
    selectName_ = titleArray_[position];
    subjectID_ = static_cast<std::int64_t>(position);
    // Comes last, because the list shown depends on the selection just stored.
    showSwitchedList();
}

// Gives no position when the selected name is not among the loaded subjects, as happens right
// after a grade pick has emptied titleArray_.
std::optional<std::size_t> LocalResourceListViewController::shownPosition() const {
    const auto found = std::find(titleArray_.begin(), titleArray_.end(), selectName_);
    if (found == titleArray_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - titleArray_.begin());
}

void LocalResourceListViewController::tipButtonClicked(ui::Control& sender) {
    const int position = sender.tag() - kTabTag;
    // The sign is checked before the cast, since a negative number would turn into a huge
    // position.
    if (position >= 0) {
        showTab(static_cast<std::size_t>(position));
    }
}

void LocalResourceListViewController::moreLabelTap(ui::GestureRecognizer&) {
    auto picker = ui::make<GradeSelecteViewController>();
    // The picker reports back to this controller through RefreshViewWithSubjectID_andGradeID(),
    // and holds it weakly.
    picker->deleagte = std::weak_ptr<GradeSelecteViewControllerDelegate>(selfAs(this));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(picker, true);
    }
}

void LocalResourceListViewController::searchButtonClicked() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::make<ResourceSearchViewController>(), true);
    }
}

// Goes from the selected name to a position, from there to the subject's id, and from the id to
// its page store; null if any step finds nothing. The pointer goes into subjects_, so it must not
// be kept across a grade change, which clears the map.
const LocalResourceListViewController::ResourcePages* LocalResourceListViewController::shownSubject() const {
    const auto position = shownPosition();
    const auto found = position ? subjects_.find(subjectIDArray_[*position]) : subjects_.end();
    return found == subjects_.end() ? nullptr : &found->second;
}

// Dropping const is valid here because this overload is only reached on a non-const controller.
LocalResourceListViewController::ResourcePages* LocalResourceListViewController::shownSubject() {
    return const_cast<ResourcePages*>(std::as_const(*this).shownSubject());
}

const std::vector<ResourceModel>& LocalResourceListViewController::rows() const {
    const auto* subject = shownSubject();
    return subject ? subject->rows() : kResourceListNoRows;
}

// The last page landed is one before the next to ask: 1 after a grade load, whose next page is 2.
// It also stays at 1 when no subject is shown.
int LocalResourceListViewController::nPage() const {
    const auto* subject = shownSubject();
    return subject ? std::max(subject->nextPageNumber() - 1, 1) : 1;
}

// ---- Load more ----

void LocalResourceListViewController::requestData(bool) {
    // Each way out below has to end this waiting view, either at once or in a callback of the
    // request it starts.
    showWaitingView();
    if (titleArray_.empty() && !gradeLoads_.firstPageOut()) {
        // No page of the grade shown has come (its load failed): its first page is the one to ask.
        requestResourceWithGradeID(gradeID_);
        return;
    }
    if (gradeLoads_.firstPageOut()) {
        removeWaitingView();
        return;  // the footer waits for the grade on its way, whose landing ends it
    }
    auto* subject = shownSubject();
    // A missing subject is treated like one with no more pages: the indicators end and the end tip
    // is shown.
    if (!subject || subject->atEnd()) {
        removeWaitingView();
        reloadDeals();
        showTip(kEndTip, 2);
        return;
    }
    const auto page = subject->ask(false);
    // Without a page from ask() nothing is sent, so only the waiting view is taken down.
    if (!page) {
        removeWaitingView();
        return;
    }
    const std::weak_ptr<LocalResourceListViewController> weak = selfAs(this);
    // The subject id comes from the page and not from the current tab, so request and landing
    // agree on the subject even if the user switches tabs meanwhile.
    const std::string subjectId = page->key();
    HttpConnctionManager::sharedInstance()
        .getNewResourceListWithCityID_WithGradeID_WithSubjectID_WithPage_WithPageSize_successedBlock_failedBolck(
            CityChannel::cityId(), gradeID_, subjectId, page->numberText(), CityPager::pageText(CityPager::kPageSize),
            page->bind(
                weak,
                [page = *page](LocalResourceListViewController& list, const nlohmann::json& reply) {
                    list.removeWaitingView();
                    if (isReplySuccess(reply)) {
                        list.praseNewResourceListWithArray(
                            dtoArrayForKey(reply, "recourse").value_or(nlohmann::json::array()), page);
                    }
                    list.reloadDeals();
                },
                [](LocalResourceListViewController& list) {
                    list.removeWaitingView();
                    list.reloadDeals();
                }),
            page->bind(
                weak,
                [](LocalResourceListViewController& list, const ApiOperationPtr&, const ApiError&) {
                    list.removeWaitingView();
                    list.reloadDeals();
                    list.showTip(CityChannel::kRequestFailed, 1);
                },
                [](LocalResourceListViewController& list) {
                    list.removeWaitingView();
                    list.reloadDeals();
                }));
}

// Lands the page in the subject it was asked for, shown or not. Returns false when that subject is
// no longer in subjects_, for instance after a grade change, and otherwise what land() reports.
bool LocalResourceListViewController::praseNewResourceListWithArray(const nlohmann::json& recourse,
                                                                   const ResourcePages::Page& page) {
    const auto subject = subjects_.find(page.key());
    return subject != subjects_.end() &&
           subject->second.land(page, [&recourse] { return resourceListModels(recourse); });
}

// ---- Grade picker ----

void LocalResourceListViewController::RefreshViewWithSubjectID_andGradeID(const std::string& subjectId,
                                                                          const std::string& gradeId) {
    // Stored before anything is loaded: the request uses gradeID_, and setUIWithArray() looks for
    // selectID_ when the grade lands. If the new grade lacks that id, the last tab's name is
    // tried, then the first tab is taken.
    gradeID_ = gradeId;
    selectID_ = subjectId;
    subjectID_ = saturatingInt32Value(subjectId);
    needRefresh_ = true;
    isBack_ = true;
    if (tagView_) {
        tagView_->removeFromSuperview();
    }
    if (tabRow_) {
        tabRow_->removeFromSuperview();
    }
    // Another grade: the last grade's subjects and pages go at once, whatever its load does, so a pull-up
    // never pages one grade under another's resources.
    gradeLoads_.dropAll();
    titleArray_.clear();
    subjectIDArray_.clear();
    subjects_.clear();
    // The table reads its rows live from subjects_, so it is reloaded right after the clearing and
    // before the request goes out.
    reloadDeals();
    showSwitchedList();
    requestResourceWithGradeID(gradeID_);
    // Must be off before this screen appears again; otherwise viewWillAppear() would replace the
    // picked grade with the one from chosenGrade().
    needRefresh_ = false;
}

// ---- Rows ----

int LocalResourceListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(rows().size());
}

std::shared_ptr<ui::TableViewCell> LocalResourceListViewController::cellForRow(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    // at() throws for a row outside the subject shown, so every change of tab or pages has to be
    // followed by a table refresh.
    auto cell = ui::make<ResourceCell>(rows().at(static_cast<std::size_t>(indexPath.row)), indexPath, kRowHeight);
    cell->delegate = std::weak_ptr<ResourceCellDelegate>(selfAs(this));
    return cell;
}

std::optional<double> LocalResourceListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void LocalResourceListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The deselection above works on the table alone; a row that no longer exists in the current
    // subject then opens nothing.
    if (row >= rows().size()) {
        return;
    }
    const auto& model = rows()[row];
    // Only the id and the name are passed on, under the keys "id" and "name".
    LocalCityDetailView::pushFor(*this, CityChannel::DetailKind::Resource,
                                 nlohmann::json{{"id", model.resID}, {"name", model.resName}});
}

void LocalResourceListViewController::btnClickedWithTag_WithIndexPath(int tag, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Taps from other tags in the cell are ignored, as is a cell whose row is past the end of the
    // current rows.
    if (tag != ResourceCell::kActionTag || row >= rows().size()) {
        return;
    }
    const auto& model = rows()[row];
    // One button serves two actions: the model's kind picks watching for a video and downloading
    // for anything else.
    ResourceRowAction::perform(selfAs(this), model, model.isVideo() ? ResourceCell::kWatch : ResourceCell::kDownload,
                               model.resName);
}

}  // namespace lumesca
