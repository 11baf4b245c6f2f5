/*
 * Runs one class's feed as a paged table: posts, album or notices, by tab. Setting the group fixes
 * the tab, its title, button and header picture, and appearing asks for the first page. A page's
 * reply becomes posts, which land in `feed_` and are drawn from `posts_`; row heights and cells
 * share one layout per post, kept in `rowLayouts_` under the post's address. Changes announced
 * through ClassFeedChanges remove posts or comments, or reload the first page. Callbacks hold the
 * feed weakly, and whatever changes a post must also drop its kept layout before the rows are
 * redrawn.
 */
#include "classspace/MainClassSpaceViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassFeedChanges.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpaceThemes.h"
#include "classspace/CommentView.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DataGetters.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/NewMsgManager.h"
#include "platform/net/URL.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/BaseNavigationBar.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(MainClassSpaceViewController)

namespace {

// Indexed by the tab, so `tab_` has to stay within 0 to 2; initWithGroup_withSelected sees to that
// before it reads an entry.
constexpr const char* kClassFeedTabTypes[] = {"0", "1", "2"};
constexpr double kClassFeedTipSeconds = 1;
// The posts a full page of the feed holds.
constexpr std::size_t kClassFeedPageSize = 25;

}  // namespace

// The feed's pager gets the page size and a way to read a post's id; a null post counts as one
// with an empty id instead of being dereferenced.
MainClassSpaceViewController::MainClassSpaceViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Grouped, true, true, false)),
      feed_(kClassFeedPageSize,
            [](const std::shared_ptr<CSDynamicItem>& post) { return post ? post->strId : std::string(); }) {}

MainClassSpaceViewController::~MainClassSpaceViewController() = default;

// Returns a reference, so the case without a group needs a string that outlives the call; the
// static empty one serves for that.
const std::string& MainClassSpaceViewController::classId() const {
    static const std::string none;
    return group_ ? group_->m_strId : none;
}

// Sets up the feed for a class and a tab. The group and tab are stored first because the rest
// reads them: classId() goes into the requests, and hasMenuButton() decides whether a header
// picture is loaded.
void MainClassSpaceViewController::initWithGroup_withSelected(std::shared_ptr<ADTIMGroup> group, int tab) {
    group_ = std::move(group);
    // A tab outside the range falls back to the first: 5 or -1 becomes 0, and the type sent with
    // page requests is then "0".
    tab_ = tab >= 0 && tab <= 2 ? tab : 0;
    strType_ = kClassFeedTabTypes[tab_];
    NewMsgManager::sharedInstance().refreshNewMsg_ClassId("2", classId());
    NewMsgManager::sharedInstance().refreshNewMsg_ClassId("3", classId());

    if (const auto& table = tableView()) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
        table->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    }
    // Has to come before the comment bar is made, whose frame is taken from `maskV_`.
    buildMenu();
    // Over the menu's area: the bar's input row rests at the screen's bottom.
    commentV_ = ui::make<CommentView>(maskV_->frame());
    commentV_->delegate = std::weak_ptr<CommentViewDelegate>(selfAs(this));
    // The bar starts hidden; a cell's comment block brings it into use through openCommentBar.
    commentV_->setHidden(true);
    view()->addSubview(commentV_);

    // The first tab is titled with the class's name, or left empty without a group; the other two
    // have fixed titles.
    setTitle(tab_ == 0 ? (group_ ? group_->m_strGroupName : std::string()) : tab_ == 1 ? "班级相册" : "班级公告");
    configureRightButton();
    if (hasMenuButton()) {
        loadHeaderPicture();
    }
    loadTheme();
}

// Registers the feed for changes made elsewhere. The handlers capture a weak pointer, so a change
// that arrives after the feed is gone does nothing.
void MainClassSpaceViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    // What the server deleted leaves the rows whichever page asked for it, and whenever its answer comes.
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    // No class filter is given for deletions: the id alone decides, and postDeleted ignores an id
    // the feed does not hold.
    followOwner(
        ClassFeedChanges::kPostDeleted, nullptr,
        [weak](const nlohmann::json& deleted) {
            if (const auto feed = weak.lock()) {
                feed->postDeleted(deleted.value("id", std::string()));
            }
        },
        ChangeFollower::Replay::EachChange);
    followOwner(
        ClassFeedChanges::kCommentDeleted, nullptr,
        [weak](const nlohmann::json& deleted) {
            if (const auto feed = weak.lock()) {
                feed->commentDeleted(deleted.value("id", std::string()));
            }
        },
        ChangeFollower::Replay::EachChange);
    // Lets a change through only if it names this feed's class; one without a "classId" is
    // compared as an empty string, and a feed already gone matches nothing.
    const auto ofThisClass = [weak](const nlohmann::json& changed) {
        const auto feed = weak.lock();
        return feed && changed.value("classId", std::string()) == feed->classId();
    };
    // A post, comment, reply or praise the server took, asked here or from the post page; the feed asks for
    // its first page anyway as it appears.
    followOwner(
        ClassFeedChanges::kFeedChanged, ofThisClass,
        [weak](const nlohmann::json&) {
            if (const auto feed = weak.lock()) {
                feed->reloadAfterTakenChange();
            }
        },
        ChangeFollower::Replay::Never);
    // A header picture the server took, sent from a feed of the class that was left before the answer.
    followOwner(ClassFeedChanges::kHeaderPictureChanged, ofThisClass, [weak](const nlohmann::json&) {
        const auto feed = weak.lock();
        // `picAds_` exists only on tabs that loaded a header picture, and askHeaderPicture writes
        // to it, so it is checked first. While `headerPicturesOut_` is above zero no new ask is
        // made from here.
        if (feed && feed->picAds_ && feed->headerPicturesOut_ == 0) {
            feed->askHeaderPicture();
        }
    });
}

// Takes a post off the rows by id, along with its layout. An unknown id, such as a deletion in
// another class, leaves the table undrawn and untouched.
void MainClassSpaceViewController::postDeleted(const std::string& postId) {
    const auto post = std::find_if(posts_.begin(), posts_.end(), [&postId](const auto& shown) {
        return shown && shown->strId == postId;
    });
    // The address is taken before the removal, since the iterator may no longer be valid
    // afterwards. From then on it serves purely as a key and is not dereferenced, because the post
    // may already be destroyed.
    const CSDynamicItem* gone = post == posts_.end() ? nullptr : post->get();
    if (!feed_.remove(postId)) {
        return;
    }
    // Leaving the entry would let a later post allocated at the same address pick up this one's
    // height.
    rowLayouts_.erase(gone);
    redrawRows();
}

void MainClassSpaceViewController::commentDeleted(const std::string& commentId) {
    // The comment's id does not say which post it belongs to, so the whole list is offered the
    // removal.
    for (const auto& post : posts_) {
        if (post) {
            post->removeComment(commentId);
        }
    }
    // The post page shares its post with the rows and may have taken the comment off it first, so which
    // row changed is not known here: every row is laid out again (a deletion is rare).
    rowLayouts_.clear();
    redrawRows();
}

void MainClassSpaceViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    if (group_) {
        // Asks for the first page at each appearance, so returning from a post's page also
        // refreshes the rows. Without a group there is no class to ask about.
        requestData(true);
    }
}

// The first tab has the menu for everybody, the notices tab for teachers alone. The album tab has
// none, yet keeps a right button with a word of its own.
bool MainClassSpaceViewController::hasMenuButton() const {
    return tab_ == 0 || (tab_ == 2 && LoginUserUtil::isTeacher());
}

// Gives the right button one of three forms: a word on the album tab, a picture with a selected
// variant where there is a menu, or hidden, as for someone who is not a teacher on the notices
// tab.
void MainClassSpaceViewController::configureRightButton() {
    if (!m_rightBtn) {
        return;
    }
    const double width = ui::Screen::main().width();
    // Counted from the right edge: at a width of 375 the button starts at 320 and ends at 371, 4
    // points short of the edge.
    m_rightBtn->setFrame({width - 55, 0, 51, 41});
    BaseNavigationBar::centreOnTitleLine(*m_rightBtn);
    m_rightBtn->setImageEdgeInsets({10, 20, 10, 10});
    m_rightBtn->setBackgroundColor(ui::Color::clear());
    // The button shows its own picture or word: the base's picture would show under either.
    m_rightBtn->setBackgroundImage(nullptr);
    if (tab_ == 1) {
        m_rightBtn->setTitle("发图片");
        m_rightBtn->titleLabel()->setFont(ui::Font::system(15));
    } else if (hasMenuButton()) {
        m_rightBtn->setImage(ui::Image::named("add_new_topic.png"));
        m_rightBtn->setImage(ui::Image::named("close_add_topic.png"), ui::ControlState::Selected);
        m_rightBtn->setAccessibilityLabel("发表");
    } else {
        // Without its picture it would be a blank spot that answers a tap with nothing.
        m_rightBtn->setHidden(true);
        return;
    }
    m_rightBtn->setHidden(false);
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    // The hidden form has returned by now, so this target is added just for the two forms that can
    // be tapped.
    m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto feed = weak.lock()) {
            feed->showMenu();
        }
    });
}

// Creates the picture view and then asks for its picture. The order matters, because both outcomes
// of the ask write to `picAds_` without checking it.
void MainClassSpaceViewController::loadHeaderPicture() {
    picAds_ = ui::make<RemoteImageView>(ui::Rect{0, 0, ui::Screen::main().width(), kHeaderPictureHeight});
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (const auto feed = weak.lock()) {
            feed->magnifyImage();
        }
    });
    picAds_->setUserInteractionEnabled(true);
    picAds_->setAccessibilityLabel("班级封面");
    picAds_->addGestureRecognizer(tap);
    askHeaderPicture();
}

// Fetches the class's header picture into `picAds_`, which must exist by now. A usable path is
// loaded as an address; a refusal, a missing or empty path, an address that does not parse, or a
// failed request ends in the default picture.
void MainClassSpaceViewController::askHeaderPicture() {
    // Takes the feed as a parameter instead of capturing it, so the callbacks can copy this helper
    // without holding the feed alive.
    const auto showDefault = [](MainClassSpaceViewController& feed) {
        feed.picAds_->showPicture(ui::Image::named(kDefaultHeaderPicture));
    };
    // Asked again once the server took a new picture: an answer of an earlier ask is stale then.
    const auto ticket = headerRequests_.ask();
    // Success and failure are both bound to the same ticket, so a late failure of an earlier ask
    // cannot put the default over a newer picture either.
    HttpConnctionManager::sharedInstance().getBackground_successBlock_failedBolck(
        classId(),
        ticket.bind(std::weak_ptr<MainClassSpaceViewController>(selfAs(this)),
                    [showDefault](MainClassSpaceViewController& feed, const nlohmann::json& reply) {
                        // The picture is answered without a code: a reply naming none, or one whose code
                        // says refused, keeps the class's default picture.
                        const auto path = dtoStringForKey(reply, "backgroud");
                        // The tests run from left to right: the path is read only once the reply
                        // is known not to be refused and to carry one. Any test that fails gives
                        // no address, which the next check turns into the default picture.
                        const auto url = !isReplyRefused(reply) && path && !path->empty()
                                             ? net::URL::withString(classSpaceSharedFileURL(*path))
                                             : std::nullopt;
                        if (!url) {
                            showDefault(feed);
                            return;
                        }
                        feed.picAds_->setImageURL(url);
                    }),
        ticket.bind(std::weak_ptr<MainClassSpaceViewController>(selfAs(this)),
                    [showDefault](MainClassSpaceViewController& feed, const ApiOperationPtr&, const ApiError&) {
                        showDefault(feed);
                    }));
}

void MainClassSpaceViewController::loadTheme() {
    HttpConnctionManager::sharedInstance().getTheme_successBlock_failedBolck(
        classId(),
        [classId = classId()](const nlohmann::json& reply) {
            // Kept with its class whether or not the feed is still open: the composers of this class offer
            // it, those of another class never do.
            if (isReplySuccess(reply)) {
                // A missing title or text is kept as an empty string, so a successful reply
                // without a theme replaces what was kept for the class before.
                ClassSpaceThemes::shared().keep(classId, {dtoStringForKey(reply, "theme_title").value_or(""),
                                                          dtoStringForKey(reply, "theme_content").value_or("")});
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

// ---- Pages ----

void MainClassSpaceViewController::requestData(bool isHeader) {
    askPage(isHeader, true);
}

// Reloads the first page without a tip on failure: the person did not ask for this reload, and the
// rows already shown stay usable.
void MainClassSpaceViewController::reloadAfterTakenChange() {
    askPage(true, false);
}

// Asks for the first page or the next one. `feed_` decides whether a request may start and hands
// out the page, which travels with the request so that its answer can be matched on landing.
void MainClassSpaceViewController::askPage(bool isHeader, bool tipOnFailure) {
    const auto asked = feed_.ask(isHeader);
    if (!asked) {
        return;  // the footer waits for the reload on its way, whose landing ends it
    }
    const auto& page = *asked;
    // The cursor is the id of the post the page follows. The first page sends "0"; a further page
    // after a post with id "812" sends "812", and "0" again if there is no such id.
    const std::string cursor = page.isFirst() || page.afterId().empty() ? "0" : page.afterId();
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getClassSpaceList_itemId_itemType_successBlock_failedBolck(
        classId(), cursor, strType_,
        page.bind(weak,
                  [page](MainClassSpaceViewController& feed, const nlohmann::json& reply) {
                      // A refused reply leaves the posts as they were, but the closing step below
                      // still runs, so the refresh does not stay pending.
                      if (isReplySuccess(reply)) {
                          static const nlohmann::json noEntries = nlohmann::json::array();
                          const auto* list = dtoArrayInPlaceForKey(reply, "list");
                          // A successful reply without a list counts as an empty page, so it still
                          // lands. The static array is there so that the choice yields a reference
                          // and the list is not copied.
                          feed.parseGetDiscussListResponse(list ? *list : noEntries, page);
                      }
                      feed.reloadDataAndStopIndicator();
                  }),
        page.bind(weak, [tipOnFailure](MainClassSpaceViewController& feed, const ApiOperationPtr&, const ApiError&) {
            // The indicator is ended on failure too, and before the tip, whether or not a tip is
            // wanted.
            feed.reloadDataAndStopIndicator();
            if (tipOnFailure) {
                feed.showTip("请求失败");
            }
        }));
}

// Turns a reply's entries into posts and lands them as `page`. Returns false when `feed_` does not
// accept the page; the rows and their layouts are then left alone.
bool MainClassSpaceViewController::parseGetDiscussListResponse(const nlohmann::json& list,
                                                               const Feed::Page& page) {
    std::vector<std::shared_ptr<CSDynamicItem>> posts;
    if (list.is_array()) {
        for (const auto& entry : list) {
            posts.push_back(std::make_shared<CSDynamicItem>(CSDynamicItem::initWithDic(entry)));
        }
    }
    // Both adjustments are made on the new posts while they are still local. Done after landing,
    // they would alter posts that might already have been laid out.
    takenComments_.keepIn(posts);
    ClassFeedChanges::shared().leaveOut(posts);
    const bool firstPage = page.isFirst();
    // The posts are moved away here, so `posts` must not be read below. Layouts are cleared only
    // after this succeeds, as a page that is not taken leaves the old rows in place.
    if (!feed_.land(page, std::move(posts))) {
        return false;
    }
    if (firstPage) {
        // The posts are new records, whatever their addresses, and their days are told from now.
        rowLayouts_.clear();
        // Layouts are worked out with these days, so the two change together: a layout kept across
        // this line could show a time told from an earlier day. Further pages keep the days of the
        // first one.
        postDays_ = LocalTimeUtil::recentDays();
    }
    return true;
}

void MainClassSpaceViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kClassFeedTipSeconds);
}

// ---- Table ----

int MainClassSpaceViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(posts_.size());
}

// Prepares a new or reused cell for a row. The row number and all six blocks are set afresh, so
// nothing of the cell's previous post remains. The blocks hold the feed weakly, as the feed's own
// table holds the cells and a strong capture would close a circle.
void MainClassSpaceViewController::configureCell(MainClassSpaceTableViewCell& cell, int row) {
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    cell.row = row;
    cell.praisedClick = [weak](std::int64_t praisedRow, bool praise) {
        if (const auto feed = weak.lock()) {
            feed->praiseTalkWith_andisLove(praisedRow, praise);
        }
    };
    cell.commentClick = [weak](std::int64_t commentRow, bool isComment, std::optional<CSCommentItem> replied) {
        if (const auto feed = weak.lock()) {
            feed->openCommentBar(commentRow, isComment, std::move(replied));
        }
    };
    // One block serves two taps: asking for more comments and touching the text both open the
    // post's page instead of growing the row.
    auto openDetail = [weak](const std::shared_ptr<CSDynamicItem>& post) {
        if (const auto feed = weak.lock()) {
            feed->pushDetail(post);
        }
    };
    cell.expandClick = openDetail;
    cell.showDetailClick = openDetail;
    cell.hideClick = [weak](const std::shared_ptr<CSDynamicItem>& post) {
        if (const auto feed = weak.lock()) {
            feed->hideMoreComments(post);
        }
    };
    cell.imageClick = [weak](const std::vector<std::string>& paths, std::size_t index, const CSDynamicItem& post) {
        if (const auto feed = weak.lock()) {
            feed->onSeeCurrentImageIdBigPic_withIndex(paths, index, post);
        }
    };
    // Passes the layout that heightForRow reads, so the cell is drawn to the same height the table
    // reserved for it.
    cell.drawRectWithDynamic(posts_[static_cast<std::size_t>(row)], rowLayout(row));
}

std::shared_ptr<ui::TableViewCell> MainClassSpaceViewController::cellForRow(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(
        table.dequeueReusableCell(MainClassSpaceTableViewCell::kReuseIdentifier));
    // The cast gives null both when there is no cell to reuse and when the one returned is of
    // another type; either way a new one is made.
    if (!cell) {
        cell = ui::make<MainClassSpaceTableViewCell>();
    }
    configureCell(*cell, indexPath.row);
    return cell;
}

std::optional<double> MainClassSpaceViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return rowLayout(indexPath.row).height;
}

// Returns the kept layout of a row's post, measuring it on first use or when the screen's width
// has changed. Both the height and the cell come through here, so a post is measured once for the
// two. The row must be within `posts_`, as `at` throws otherwise.
const ClassSpaceRowLayout& MainClassSpaceViewController::rowLayout(int row) {
    const auto& post = posts_.at(static_cast<std::size_t>(row));
    const double width = ui::Screen::main().width();
    const auto found = rowLayouts_.find(post.get());
    // The width is part of the match: a layout made at 375 is not used at 667 after a rotation.
    if (found != rowLayouts_.end() && found->second.width == width) {
        return found->second;
    }
    // Counts real measurements; a layout found above returns before this.
    ++rowsMeasured_;
    auto layout = ClassSpaceRowLayout::of(*post, width, postDays_);
    // Assigning matters when the post already has a layout of another width: a plain insert would
    // keep the old one and hand it back.
    return rowLayouts_.insert_or_assign(post.get(), std::move(layout)).first->second;
}

// Redraws from the layouts still kept, so the caller has to drop those that no longer fit
// beforehand.
void MainClassSpaceViewController::redrawRows() {
    if (tableView()) {
        tableView()->reloadData();
    }
}

std::optional<double> MainClassSpaceViewController::heightForHeader(ui::TableView&, int) {
    // Goes with viewForHeader, which gives a view for the first tab alone; the other tabs get a
    // height close to nothing.
    return tab_ == 0 ? kHeaderHeight : 0.01;
}

std::shared_ptr<ui::View> MainClassSpaceViewController::viewForHeader(ui::TableView&, int) {
    if (tab_ != 0) {
        return nullptr;
    }
    static constexpr const char* titles[] = {"班级动态", "班级相册", "班级公告"};
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(ui::Color::white(1));
    // The picture view is a member and not made here, so a rebuilt header shows the picture
    // already loaded without asking again.
    if (picAds_) {
        header->addSubview(picAds_);
    }
    const std::weak_ptr<MainClassSpaceViewController> weak = selfAs(this);
    const auto separatorColour = ui::Color::rgb(225, 225, 225);
    for (int tag = 0; tag < 3; ++tag) {
        // Three equal parts of the width: at 375 the buttons start at 0, 125 and 250. The width is
        // a double, so the division loses nothing.
        auto button = ui::make<ui::Button>(ui::Rect{tag * width / 3, kHeaderPictureHeight, width / 3, 45});
        button->setTag(tag);
        button->setTitle(titles[tag]);
        button->titleLabel()->setFont(ui::Font::boldSystem(15));
        button->setTitleColor(ui::Color(0.133, 0.133, 0.133));
        button->setTitleColor(ui::Color::rgb(53, 195, 169), ui::ControlState::Selected);
        // Marks the tab this feed was opened with, which gives that title its selected colour.
        button->setSelected(tag == tab_);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, tag](ui::Control&) {
            if (const auto feed = weak.lock()) {
                feed->OnSwitchButtonPress(tag);
            }
        });
        header->addSubview(button);
        // Separators stand between buttons, so the first has none before it: at 375 they are at
        // 125 and 250. Being 20 high and 12.5 down, they sit in the middle of the 45-point
        // buttons.
        if (tag > 0) {
            auto separator = ui::make<ui::View>(ui::Rect{tag * width / 3, kHeaderPictureHeight + 12.5, 0.5, 20});
            separator->setBackgroundColor(separatorColour);
            header->addSubview(separator);
        }
    }
    // Lies on the header's last half point, inside its height, so the first row does not cover it.
    auto bottomLine = ui::make<ui::View>(ui::Rect{0, kHeaderHeight - 0.5, width, 0.5});
    bottomLine->setBackgroundColor(separatorColour);
    header->addSubview(bottomLine);
    return header;
}

void MainClassSpaceViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // A tap whose row no longer exists, for instance after the list became shorter, is ignored.
    // The sign is tested before the cast, which would turn a negative row into a huge index.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < posts_.size()) {
        pushDetail(posts_[static_cast<std::size_t>(indexPath.row)]);
    }
}

}  // namespace lumesca
