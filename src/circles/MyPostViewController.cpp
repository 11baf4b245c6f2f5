/*
 * Drives one table from two paged lists, her posts and her replies, with index_ deciding which of
 * them requests, row counts, cells, heights and taps use. init wires the table, builds the tab bar
 * and subscribes to card changes. From then on a tab press, an appearance with bNeedRefresh set or
 * a matching change leads to requestData(true). A tapped row opens the post detail, which is given
 * this screen so that it can ask for another reload. Since the table callbacks read index_ afresh
 * on each call, the table has to be reloaded whenever index_ changes.
 */
#include "circles/MyPostViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "circles/CircleCardChanges.h"
#include "circles/CircleSearchViewController.h"
#include "circles/MyCardsPages.h"
#include "circles/MyCardsRows.h"
#include "circles/MyPostCell.h"
#include "circles/PostDetailViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// The flags follow the order in the helper's name: pull-down on, pull-up load-more on, bottom bar
// off.
MyPostViewController::MyPostViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, true, true, false)) {}

void MyPostViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& screen = ui::Screen::main();
    // The 101 leaves room for the navigation bar and the 37-high tab bar, so a change to the tab
    // bar's height has to be made here too. It is taken off the height as well, to end the table
    // at the screen's bottom: 566 high on a 667-high screen.
    tableView()->setFrame({0, 101, screen.width(), screen.height() - 101});
    // The table gets weak pointers, so it does not keep its own screen alive. They are made here
    // and not in the constructor because an object has no shared owner yet while it is being
    // constructed.
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    buildTabs();
    // A post of hers the server took, or a comment or praise of a post listed, whichever page sent it.
    const std::weak_ptr<MyPostViewController> weak = self;
    // The first function decides whether a change matters, the second reloads. With the screen
    // gone, the first answers false and the second does nothing.
    followOwner(
        CircleCardChanges::kCardsChanged,
        [weak](const nlohmann::json& change) {
            const auto mine = weak.lock();
            return mine && mine->showsChange(change);
        },
        [weak](const nlohmann::json&) {
            if (const auto mine = weak.lock()) {
                // The refresh a page above asked for is this one.
                mine->bNeedRefresh = false;
                // Only the list on show is asked for. The hidden one can wait even if the change
                // was in it, because TopButtonClicked asks for its page 1 when its tab is pressed.
                mine->requestData(true);
            }
        });
}

// The change has to be a JSON object: value() falls back to its default only for an absent key,
// and throws for a non-object or a value that is not a string.
bool MyPostViewController::showsChange(const nlohmann::json& change) const {
    // Every post she writes is one of hers, and every comment she writes lists its post among her replies
    // (her first reply to a post is what brings it in).
    if (change.contains("topicId") ||
        change.value("change", std::string()) == CircleCardChanges::kCommentChange) {
        return true;
    }
    // Other changes count only if their card is in a row already loaded, in either list and
    // whichever tab is shown. A change with cardId "7" matches a post whose cardID is "7" or a
    // reply whose replyID is "7", since replyID is compared as the id of the post answered.
    const std::string card = change.value("cardId", std::string());
    return std::any_of(myPostArray().begin(), myPostArray().end(),
                       [&card](const std::shared_ptr<MyPostModel>& post) { return post->cardID == card; }) ||
           std::any_of(myReplyArray().begin(), myReplyArray().end(),
                       [&card](const std::shared_ptr<MyReplyModel>& reply) { return reply->replyID == card; });
}

void MyPostViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
}

void MyPostViewController::buildTabs() {
    const double width = ui::Screen::main().width();
    const std::weak_ptr<MyPostViewController> weak = selfAs(this);
    // The button is inherited, so its look is set over here: own picture, no background, and
    // shown. On a 375-wide screen it spans 335 to 361, 14 from the edge.
    m_rightBtn->setImage(ui::Image::named("search_circle"));
    m_rightBtn->setAccessibilityLabel("搜索");
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setFrame({width - 40, 27, 26, 26});
    m_rightBtn->setHidden(false);
    m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto mine = weak.lock()) {
            mine->searchButtonClicked();
        }
    });

    auto bar = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, 37});
    bar->setBackgroundColor(ui::Color::hex("F5F5F5"));
    bar->setUserInteractionEnabled(true);
    // makeTab is used only inside this function, so it may capture by reference. The press handler
    // it installs outlives the call and therefore takes its own copy of the weak pointer.
    const auto makeTab = [&](ui::Rect frame, const char* title, int tag) {
        auto tab = ui::make<ui::Button>(frame);
        tab->setTitle(title);
        tab->setTag(tag);
        tab->titleLabel()->setFont(ui::Font::system(13));
        tab->setBackgroundColor(ui::Color::hex("F5F5F5"));
        tab->setTitleColor(ui::Color::hex("747F8B"));
        tab->setTitleColor(ui::Color::hex("00A67E"), ui::ControlState::Selected);
        tab->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            // The cast holds because this handler is only ever added to the ui::Button made above.
            if (const auto mine = weak.lock()) {
                mine->TopButtonClicked(static_cast<ui::Button&>(sender));
            }
        });
        bar->addSubview(tab);
        return tab;
    };
    postsButton_ = makeTab({0, 0, width / 2 - 0.5, 37}, kPostsTab, kPostsTag);
    repliesButton_ = makeTab({width / 2 + 1, 0, width / 2 + 0.5, 37}, kRepliesTab, kRepliesTag);
    // Has to agree with index_, which starts at 0. No request is sent from here.
    postsButton_->setSelected(true);
    // The divider sits in the gap between the tabs: at width 320 the left tab ends at 159.5, the
    // divider covers 159.5 to 160.5 and the right tab starts at 161.
    auto divider = ui::make<ui::View>(ui::Rect{width / 2 - 0.5, 13, 1, 11});
    divider->setBackgroundColor(ui::Color::lightGray());
    divider->setCornerRadius(0.25);
    bar->addSubview(divider);
    view()->addSubview(bar);
}

void MyPostViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    if (bNeedRefresh) {
        // Cleared before asking, so one refreshPreView gives one reload and a flag set again
        // meanwhile is kept for the next appearance.
        bNeedRefresh = false;
        requestData(true);
    }
}

// The list to fill is named by member pointer when the request is made, so the choice does not
// depend on what index_ has become by the time the answer arrives.
void MyPostViewController::requestData(bool isRefresh) {
    if (index_ == 0) {
        loadMyCardsPage<MyPostModel>(*this, &MyPostViewController::myPostArray_, searchText_, isRefresh, nullptr);
    } else {
        loadMyCardsPage<MyReplyModel>(*this, &MyPostViewController::myReplyArray_, searchText_, isRefresh, nullptr);
    }
}

// index_ changes first, because the steps after it work on the new tab. Pressing tag 202 selects
// the replies button, sets index_ to 1, hands the posts list to showSwitchedList as the one left
// behind and asks for replies. Pressing the tab already selected leaves index_ as it is and acts
// as a refresh.
void MyPostViewController::TopButtonClicked(ui::Button& sender) {
    postsButton_->setSelected(sender.tag() == kPostsTag);
    repliesButton_->setSelected(sender.tag() == kRepliesTag);
    index_ = sender.tag() == kPostsTag ? 0 : 1;
    // The tab left behind starts again when it comes back; its replies on their way are dropped.
    if (index_ == 0) {
        showSwitchedList(myReplyArray_);
    } else {
        showSwitchedList(myPostArray_);
    }
    requestData(true);
}

void MyPostViewController::searchButtonClicked() {
    auto search = ui::make<CircleSearchViewController>();
    // Set before the push, so the search page has its circle by the time it appears. Without a
    // navigation controller nothing is pushed and the page is released on return.
    search->topicID = topicID;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(search, true);
    }
}

int MyPostViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(index_ == 0 ? myPostArray_.rows().size() : myReplyArray_.rows().size());
}

std::shared_ptr<ui::TableViewCell> MyPostViewController::cellForRow(ui::TableView& table,
                                                          const ui::IndexPath& indexPath) {
    // One table serves both tabs, so each kind of cell has its own reuse id; a recycled post cell
    // is then not handed a reply.
    if (index_ == 0) {
        return MyCardsRows::cell<MyPostCell>(table, indexPath, myPostArray_.rows(), MyPostCell::kReuseId,
                                             true);
    }
    return MyCardsRows::cell<ReplyCell>(table, indexPath, myReplyArray_.rows(), ReplyCell::kReuseId, true);
}

std::optional<double> MyPostViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (index_ == 0) {
        return MyCardsRows::height<MyPostCell>(myPostArray_.rows(), indexPath.row);
    }
    return MyCardsRows::height<ReplyCell>(myReplyArray_.rows(), indexPath.row);
}

std::optional<double> MyPostViewController::heightForHeader(ui::TableView&, int) {
    // Small but not zero: a UIKit-style grouped table takes a zero height as a wish for its
    // default header, which would leave a gap above the first row.
    return 0.0001;
}

void MyPostViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    // For a reply the id is that of the post answered, so both tabs open a post. A row that yields
    // no id only loses its highlight.
    const auto cardId = index_ == 0 ? MyCardsRows::cardId(myPostArray_.rows(), indexPath.row)
                                    : MyCardsRows::cardId(myReplyArray_.rows(), indexPath.row);
    if (cardId) {
        PostDetailViewController::openFrom(*this, *cardId);
    }
}

}  // namespace lumesca
