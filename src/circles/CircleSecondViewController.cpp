/*
 * Sets up a circle's post screen, loads its pages and opens the neighbouring screens.
 * requestData() gets a page from posts_ and sends it with the filter and order held in
 * selecteName_ and orderState_; a good reply goes through parsetopicGroup() back into posts_, from
 * which the table methods draw. A reload also follows when viewWillAppear() finds bNeedRefresh
 * set, or when a card change passes showsChange(). init() has to run before the first appearance,
 * since it records titleWidth_, from which the title's width is worked out.
 */
#include "circles/CircleSecondViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "circles/CircleCardChanges.h"
#include "circles/CircleSearchViewController.h"
#include "circles/CircleSecondCell.h"
#include "circles/MyPostViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/PostViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

CircleSecondViewController::CircleSecondViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, true, true, false)) {}

void CircleSecondViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    tableView()->setFrame({0, 66, width, height - 101});
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The handlers below hold the controller weakly. The buttons store their handlers and the
    // controller keeps the buttons, so a strong pointer would close a cycle and keep the screen
    // alive.
    const std::weak_ptr<CircleSecondViewController> weak = self;

    m_rightBtn->setImage(ui::Image::named("my_circle"));
    m_rightBtn->setAccessibilityLabel("我的帖子");
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setFrame({width - 40, 27, 26, 26});
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
    m_rightBtn->setHidden(false);
    m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->moreClicked();
        }
    });

    searchButton_ = ui::make<ui::Button>(ui::Rect{width - 80, 27, 26, 26});
    searchButton_->setImage(ui::Image::named("search_circle"));
    searchButton_->setAccessibilityLabel("搜索");
    searchButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->searchButtonClicked();
        }
    });
    // The search button is a child of navigationBG, so that view has to accept touches itself
    // before any can reach the button.
    navigationBG->setUserInteractionEnabled(true);
    navigationBG->addSubview(searchButton_);

    buildPublishBar();
    // A post the server took for this circle, or a comment or praise of a post listed, whichever page sent it.
    followOwner(
        CircleCardChanges::kCardsChanged,
        [weak](const nlohmann::json& change) {
            // Once the controller is gone the answer is false, so no refresh is tried for it.
            const auto list = weak.lock();
            return list && list->showsChange(change);
        },
        [weak](const nlohmann::json&) {
            if (const auto list = weak.lock()) {
                // The refresh a page above asked for is this one.
                list->bNeedRefresh = false;
                list->requestData(true);
            }
        });
    // Recorded once, before any narrowing. viewWillAppear() subtracts from this value and not from
    // the label's current width, so a 200-point title becomes 160 on every appearance instead of
    // 160, then 120.
    titleWidth_ = static_cast<std::int64_t>(titleLabel->frame().width());
}

// Lays a 48-point bar along the bottom edge, filled by the button and its 5-point margins (5 + 38
// + 5). The pencil is a child of the button, so its frame counts from the button's corner: on a
// 320-point screen it starts at (320 - 179) / 2 - 24 = 46.5, and 12 points above and below centre
// it in the 38.
void CircleSecondViewController::buildPublishBar() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    auto bar = ui::make<ui::View>(ui::Rect{0, height - 48, width, 48});
    bar->setBackgroundColor(ui::Color::rgb(6, 169, 138));
    publicButton_ = ui::make<ui::Button>(ui::Rect{5, 5, width - 10, 38});
    publicButton_->setBackgroundColor(ui::Color::rgb(6, 169, 138));
    publicButton_->setCornerRadius(5);
    publicButton_->setClipsToBounds(true);
    publicButton_->setTitle(kPublishTitle);
    publicButton_->setTitleColor(ui::Color::white());
    publicButton_->titleLabel()->setFont(ui::Font::system(13));
    auto pencil = ui::make<ui::ImageView>(ui::Rect{(width - 179) / 2 - 24, 12, 14, 14});
    pencil->setImage(ui::Image::named("pencil.png"));
    publicButton_->addSubview(pencil);
    const std::weak_ptr<CircleSecondViewController> weak = selfAs(this);
    publicButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->publicButtonClicked();
        }
    });
    bar->addSubview(publicButton_);
    view()->addSubview(bar);
}

// Runs on every appearance, not just the first: the title is set and narrowed again, and
// requestTip() fetches the labels anew, which rebuilds the strip when the reply arrives. The posts
// are reloaded only if a page opened from here asked for it.
void CircleSecondViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    setTitle(topicTitle);
    auto frame = titleLabel->frame();
    frame.size.width = static_cast<double>(titleWidth_ - 40);
    titleLabel->setFrame(frame);
    requestTip();
    if (bNeedRefresh) {
        // Cleared before the request so that one ask gives one reload; left set, it would reload
        // the list on each later return.
        bNeedRefresh = false;
        requestData(true);
    }
    contentSizeWidth_ = 0;
    // isMenuOpen() reads an even count as closed. The menu's views were already taken down by
    // viewDidDisappear().
    isClick_ = 0;
}

void CircleSecondViewController::viewDidDisappear(bool animated) {
    SpeRefreshAndLoadViewController::viewDidDisappear(animated);
    closeMoreView();
}

// Loads the first page (isRefresh) or the next one. The page handed out by posts_ travels with the
// request and comes back with the reply, so that land() can tell whether it is still the current
// one. Returning early happens before the waiting view is shown, because no callback would follow
// to remove it.
void CircleSecondViewController::requestData(bool isRefresh) {
    const auto asked = posts_.ask(isRefresh);
    if (!asked) {
        return;  // the footer waits for the refresh on its way
    }
    const auto& page = *asked;
    showWaitingView();
    const std::weak_ptr<CircleSecondViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getTopicListWithTopicID_OrderState_LabelName_Search_PageSize_Page_successBlock_failedBlock(
            topicID, orderState_, selecteName_, "", kPageSize, page.numberText(),
            page.bind(weak,
                      [page](CircleSecondViewController& list, const nlohmann::json& reply) {
                          list.removeWaitingView();
                          // A refused reply leaves the posts as they are, yet the table is still
                          // reloaded and the indicator stopped. A good reply without "data" yields
                          // null, which listFrom() turns into an empty page.
                          if (isReplySuccess(reply)) {
                              list.parsetopicGroup(reply.value("data", nlohmann::json()), page);
                          }
                          list.reloadDataAndStopIndicator();
                      }),
            page.bind(weak, [](CircleSecondViewController& list, const ApiOperationPtr&, const ApiError&) {
                list.removeWaitingView();
                list.reloadDataAndStopIndicator();
            }));
}

// Compares the circle first, then looks for the changed card among the posts loaded so far.
// `change` must be a JSON object, since value() throws on other types.
bool CircleSecondViewController::showsChange(const nlohmann::json& change) const {
    // A change without "topicId" reads as empty text; the second test keeps it from matching a
    // controller whose own topicID is not set.
    if (change.value("topicId", std::string()) == topicID && !topicID.empty()) {
        return true;
    }
    const std::string card = change.value("cardId", std::string());
    return std::any_of(posts_.rows().begin(), posts_.rows().end(),
                       [&card](const std::shared_ptr<CircleSecondModel>& post) { return post->topicID == card; });
}

// Passes the parsing as a callable, so building the models is left to land(). The lambda borrows
// `data` by reference and is valid only during this call.
bool CircleSecondViewController::parsetopicGroup(const nlohmann::json& data, const Posts::Page& page) {
    return posts_.land(page, [&data] { return CircleSecondModel::listFrom(data); });
}

int CircleSecondViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(posts_.rows().size());
}

// Takes the cell the table already has for this position and makes one only if there is none. The
// identifier joins section and row, so section 0, row 12 gives "Cell012". The model is set in both
// cases, because an existing cell may still show the post that was here before a reload.
std::shared_ptr<ui::TableViewCell> CircleSecondViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CircleSecondCell>(table.cellForRow(indexPath));
    if (!cell) {
        cell = ui::make<CircleSecondCell>(ui::TableViewCellStyle::Default,
                                          "Cell" + std::to_string(indexPath.section) + std::to_string(indexPath.row));
    }
    cell->setModel(posts_.rows()[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> CircleSecondViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return CircleSecondCell::kRowHeight;
}

void CircleSecondViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    // The list may have become shorter since the row was drawn, so a row past its end is
    // deselected and otherwise ignored.
    if (indexPath.row >= static_cast<int>(posts_.rows().size())) {
        return;
    }
    PostDetailViewController::openFrom(*this,
                                       posts_.rows()[static_cast<std::size_t>(indexPath.row)]->topicID);
}

void CircleSecondViewController::publicButtonClicked() {
    // Marks the list for reloading on return, whether or not a post was sent. If a card change
    // refreshes it sooner, that handler clears the mark and the second reload is spared.
    refreshPreView();
    auto composer = PostViewController::initWithTopicId(topicID);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(composer, true);
    }
}

// Hands the circle's id to the new screen before pushing it, so the id is there when the screen
// appears.
void CircleSecondViewController::moreClicked() {
    auto mine = ui::make<MyPostViewController>();
    mine->topicID = topicID;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(mine, true);
    }
}

void CircleSecondViewController::searchButtonClicked() {
    auto search = ui::make<CircleSearchViewController>();
    search->topicID = topicID;
    // The search starts from the label in force here; the name is empty while the "全部" tab is
    // chosen.
    search->topicTip = selecteName_;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(search, true);
    }
}

}  // namespace lumesca
