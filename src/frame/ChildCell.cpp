/*
 * Builds and feeds the card of one child. init creates the fixed views and subscribes to
 * new-message notifications; setItemData then fills them, rebuilds the shortcut list for the
 * child's class and grade, and lays out the grid, which is created on the first fill and reused
 * afterwards. The list arrItems_ is shared: updateNewMsg sets the dots on its first and last
 * entries, so their places matter. Taps on the photo or a shortcut go to the delegate together
 * with the current child, and are dropped when either is gone.
 */
#include "frame/ChildCell.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "foundation/LoginUserUtil.h"
#include "foundation/NewMsgModel.h"
#include "foundation/sqliteADO.h"
#include "platform/net/URL.h"
#include "platform/os/KeyValueCoercion.h"
#include "platform/sdk/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/MainDataModel.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr int kChildCardReadChatStatus = 2;
constexpr const char* kChildCardClassChatPrefix = "1034";
constexpr double kChildCardSeparatorWidth = 0.5;

// The photo and its margins together take 40% of the screen width: at width 375 the side is 150 -
// 40 = 110.
double childCardPhotoSide() {
    return ui::Screen::main().width() * 0.4 - 2 * ChildCell::kPhotoMargin;
}

// A grade as a whole number the way the gateway's texts are read: leading digits, 0 for none.
int childCardGrade(const std::string& text) {
    int grade = 0;
    std::from_chars(text.data(), text.data() + text.size(), grade);
    return grade;
}

// Whether the login's class-status list hides the class group chat of `classId`.
bool childCardClassChatHidden(const std::string& classId) {
    const auto& hidden = MainDataModel::sharedInstance().arrHideGroup();
    return std::any_of(hidden.begin(), hidden.end(), [&classId](const nlohmann::json& entry) {
        // An entry that is not an object, or has no class_id, ends up at end() and never matches.
        const auto found = entry.is_object() ? entry.find("class_id") : entry.end();
        return found != entry.end() && os::textFromValue(*found) == classId;
    });
}

// The title is more than a caption: TouchedTitle passes it to the delegate as the only mark of
// which shortcut was tapped.
std::shared_ptr<CollectionItem> childCardShortcut(std::string iconName, std::string title) {
    auto item = std::make_shared<CollectionItem>();
    item->iconName = std::move(iconName);
    item->itemTitle = std::move(title);
    return item;
}

}  // namespace

ChildCell::ChildCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void ChildCell::init() {
    TableViewCell::init();
    // Iterates over a copy, because removing a subview changes the list being walked.
    for (const auto& subview : std::vector(contentView()->subviews())) {
        subview->removeFromSuperview();
    }
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    const double side = childCardPhotoSide();

    labTitle_ = ui::make<ui::Label>(ui::Rect{0, 0, width, kTitleHeight});
    labTitle_->setBackgroundColor(ui::Color::white());
    labTitle_->setTextColor(ui::Color::darkGray());
    labTitle_->setFont(ui::Font::system(14));
    labTitle_->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(labTitle_);

    const ui::Rect photo{kPhotoMargin, kTitleHeight + kPhotoMargin, side, side};
    headImg_ = ui::make<RemoteImageView>(photo);
    contentView()->addSubview(headImg_);
    // A clear button of the same frame lies over the photo and takes its taps, so it has to be
    // added after the image.
    headButton_ = ui::make<ui::Button>(photo);
    headButton_->setBackgroundColor(ui::Color::clear());
    // The card owns the button and the button owns its action, so a strong capture would keep the
    // card alive for good. The observer below uses the same weak pointer and ignores notifications
    // once the card is gone.
    std::weak_ptr<ChildCell> weak = selfAs(this);
    headButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto card = weak.lock()) {
            card->touchImg();
        }
    });
    contentView()->addSubview(headButton_);

    separator_ =
        ui::make<ui::View>(ui::Rect{photo.maxX() + kPhotoMargin, photo.y(), kChildCardSeparatorWidth, side});
    separator_->setBackgroundColor(ui::Color::lightGray());
    contentView()->addSubview(separator_);

    newMsgObserver_ = os::NotificationCenter::defaultCenter().observe(
        kNewMsgNotification, [weak](const os::Notification& notification) {
            if (const auto card = weak.lock()) {
                card->updateNewMsg(notification);
            }
        });
}

void ChildCell::setItemData(std::shared_ptr<LoginUserChildrenInfoDTO> child) {
    childInfo_ = std::move(child);
    // A null child leaves the views as they were, but taps and new-message counters have no effect
    // until another child is set.
    if (!childInfo_) {
        return;
    }
    labTitle_->setText("  " + childInfo_->childrenName + "   " + childInfo_->schoolName +
                       childInfo_->className);
    // A child's photo keeps its address when it changes: drop every cached picture so the new one shows.
    auto& cache = sdk::ImageCache::shared();
    cache.clearMemory();
    cache.clearDisk();
    headImg_->setImageForAllSDK_withDefaultImage(net::URL::withString(childInfo_->childHeadImgUrl),
                                                 ui::Image::named(kDefaultHeadImageName));
    // The list has to be rebuilt first, because the grid is created from it and reloaded with it.
    buildShortcuts();
    layoutShortcutGrid();
}

// The first and the last entry are added unconditionally, which updateNewMsg relies on when it
// picks a shortcut by front() or back(). The entries are new objects on each call, so dots set on
// the old ones are not carried over.
void ChildCell::buildShortcuts() {
    arrItems_.clear();
    // remoteId is used as the class id here and in updateNewMsg. When it is empty, neither class
    // shortcut is offered.
    const std::string& classId = childInfo_->remoteId;
    arrItems_.push_back(childCardShortcut("jiax", "家校互动"));
    arrItems_.push_back(childCardShortcut("kec", "课程表"));
    if (!classId.empty()) {
        if (childCardClassChatHidden(classId)) {
            // The class chat is hidden: its unread messages must not keep counting.
            sqliteADO::updateMsgStatusTo_withChatid(kChildCardReadChatStatus,
                                                    kChildCardClassChatPrefix + classId);
        } else {
            arrItems_.push_back(childCardShortcut("qunl", "班级群聊"));
        }
        arrItems_.push_back(childCardShortcut("kongj", "班级空间"));
    }
    // A grade of "15" gets this shortcut and "14" does not; an empty grade counts as 0 and does
    // not either.
    if (childCardGrade(childInfo_->gradeid) >= kCourseShopFirstGrade) {
        arrItems_.push_back(childCardShortcut(kCourseShopIconName, "Kestrelmoor"));
    }
    arrItems_.push_back(childCardShortcut("main_jzxt", "家长学堂"));
    arrItems_.push_back(
        childCardShortcut("dishipindao", LoginUserUtil::citynameOfCurrentLoginer().value_or("") + "频道"));
    arrItems_.push_back(childCardShortcut("lingjiangzhongxin", "领奖中心"));
    arrItems_.push_back(childCardShortcut("dierjiazhang", "第二家长"));
}

// Sizes two rows from the screen width. At 375 a cell is 53 by 65, the vertical gap is (150 - 130)
// / 3, about 6.7, and the side inset is 16.5; the grid height is 130 + 20 + 10 = 160. The vertical
// gap is positive only on screens wider than 250.
void ChildCell::layoutShortcutGrid() {
    const double width = ui::Screen::main().width();
    const double cellWidth = width * 1.2 / 10 + 8;
    const double cellHeight = cellWidth + 12;
    const double vertical = (width * 0.4 - cellHeight * 2) / 3;
    const double horizontal = width * 0.6 / 10 - 6;
    const double gridHeight = cellHeight * 2 + vertical * 3 + 10;
    if (!collection_) {
        const double left = separator_->frame().maxX();
        collection_ =
            ui::make<ParentCollectionView>(ui::Rect{left, kTitleHeight, width - left, gridHeight}, arrItems_);
        collection_->setDelegate(std::weak_ptr<ParentCollectionViewDelegate>(selfAs(this)));
        contentView()->addSubview(collection_);
    }
    collection_->setcellSize_EdgeInsets_ResizeHeight(false, {cellWidth, cellHeight},
                                                     {vertical, horizontal, vertical, horizontal});
    collection_->reloadData(arrItems_);
}

void ChildCell::updateNewMsg(const os::Notification& notification) {
    // The list must not be empty, since front() and back() are undefined on an empty vector.
    if (!childInfo_ || arrItems_.empty()) {
        return;
    }
    const auto list =
        notification.userInfo.is_object() ? notification.userInfo.find("list") : notification.userInfo.end();
    if (list == notification.userInfo.end() || !list->is_array()) {
        return;
    }
    for (const auto& counter : *list) {
        if (!counter.is_object()) {
            continue;
        }
        const NewMsgModel model = NewMsgModel::initWithDic(counter);
        if (model.strClassId != childInfo_->remoteId) {
            continue;
        }
        // A count that is null or cannot be read as an integer is treated as nothing new.
        const bool hasNew = !model.num.is_null() && os::integerFromValue(model.num).value_or(0) != 0;
        // Type "1" marks the first shortcut and every other type the last one. When several
        // counters for this class reach the same shortcut, the last one in the list decides; a
        // shortcut without a counter keeps its dot as it was.
        auto& shortcut = model.strType == kHomeSchoolNewMsgType ? arrItems_.front() : arrItems_.back();
        shortcut->bHasNewMsg = hasNew;
    }
    if (collection_) {
        collection_->reloadData(arrItems_);
    }
}

void ChildCell::touchImg() {
    const auto listener = delegate_.lock();
    if (listener && childInfo_) {
        listener->ChangeImgOfChild(*childInfo_);
    }
}

// Left empty because a shortcut's index shifts with the child's class and grade; taps are reported
// by title instead.
void ChildCell::TouchedIndex(int) {}

void ChildCell::TouchedTitle(const std::string& title) {
    const auto listener = delegate_.lock();
    if (listener && childInfo_) {
        listener->ChooseChild_ItemTitle(*childInfo_, title);
    }
}

}  // namespace lumesca
