/*
 * Builds a side menu with the user's picture, name and role button at the top, a table of entries
 * in the middle and three small buttons at the bottom. Taps are mostly passed on to a weakly held
 * delegate, which decides what opens; the menu itself refuses the role button to some accounts and
 * records a sign-in. Account data comes from LoginUserUtil when a part is built or refreshed.
 * Notifications bring a new picture, a table reload or a sign-in button, and the first two are
 * carried out on the main queue.
 */
#include "frame/SideslipView.h"

#include <nlohmann/json.hpp>

#include "campaigns/CampaignScreenEntry.h"
#include "foundation/ButtonExpand.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SliderButton.h"
#include "platform/os/Bundle.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "profile/ProfileScreenEntry.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

constexpr const char* kSideMenuHomeworkIcon = "slider_my_homework@2x";
constexpr const char* kSideMenuAvatarDefault = "avatar_default@2x";
constexpr std::int32_t kSideMenuAvatarInset = 2;

}  // namespace

SideslipView::SideslipView(ui::Rect frame) : ui::ImageView(frame) {}

// The observers were registered under this same address, converted from a SideslipView pointer.
// With several base classes a pointer to another base could hold a different address, and the
// removal would then match nothing.
SideslipView::~SideslipView() {
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// The order matters: the name is placed from the avatar's frame, the role button from the name's,
// and the table from the avatar's again. The rows come last because filling them reloads the
// table, which must exist by then.
void SideslipView::init() {
    ui::ImageView::init();
    observeNotifications();
    setUserInteractionEnabled(true);
    buildAvatar();
    buildNickName();
    buildRoleButton();
    setBackgroundColor(ui::Color::clear());
    buildTable();
    buildBottomButtons();
    buildRows();
}

// True for a status whose integer value is 1, and for self-registered accounts whatever their
// status. A missing status is not an error; it just leaves the decision to the second test.
bool SideslipView::hasClassNetworkRow() {
    const auto status = LoginUserUtil::LatticeStatus();
    return (status && os::defaults::integerOf(*status) == 1) || LoginUserUtil::isRegister();
}

void SideslipView::observeNotifications() {
    auto& center = os::NotificationCenter::defaultCenter();
    const void* owner = this;
    std::weak_ptr<SideslipView> weak = selfAs(this);
    // Makes an observer out of a member function: the returned lambda keeps the handler and a weak
    // pointer, and calls the handler only if the menu still exists. The notification centre
    // therefore does not prolong the menu's life.
    const auto route = [weak](void (SideslipView::*handler)(const os::Notification&)) {
        return [weak, handler](const os::Notification& notification) {
            if (auto menu = weak.lock()) {
                ((*menu).*handler)(notification);
            }
        };
    };
    center.addObserver(owner, kUploadAvatarSuccessNotification, route(&SideslipView::uploadAvatarSuccess));
    center.addObserver(owner, kHomeworkSuccessNotification, route(&SideslipView::homeworkCome));
    center.addObserver(owner, kSignInNotification, route(&SideslipView::signInNotification));
}

void SideslipView::buildAvatar() {
    const double height = ui::Screen::main().height();
    // The top edge follows the screen height: 0.08 x 667 puts it at about 53 points. The picture's
    // own side is fixed.
    avatarImageView_ = ui::make<ClassIconImageView>(ui::Rect{20, 0.08 * height, kAvatarSide, kAvatarSide});
    modifyUserImage();
    addSubview(avatarImageView_);
    // Added after the picture and with the same frame, so the clear button lies on top and
    // receives the taps.
    addSubview(changeImageBtn());
}

void SideslipView::buildNickName() {
    const ui::Rect avatar = avatarImageView_->frame();
    userNickName_ = ui::make<ui::Label>(ui::Rect{avatar.maxX() + 10, avatar.midY() - 20, 100, 20});
    userNickName_->setBackgroundColor(ui::Color::clear());
    userNickName_->setText(LoginUserUtil::nameOfCurrentLoginer().value_or(""));
    userNickName_->setFont(ui::Font::system(18));
    userNickName_->setTextColor(ui::Color::white());
    // Done after text and font are set, because both decide the fitted size. The role button
    // starts at the bottom edge that results, so moving this line would shift it.
    userNickName_->sizeToFit();
    addSubview(userNickName_);
}

void SideslipView::buildRoleButton() {
    const ui::Rect name = userNickName_->frame();
    roleButton_ = makeRoleButton({name.origin.x, name.maxY(), 150, 35});
    const auto control = roleButtonAsControl(roleButton_);
    control->addTarget(selfAs(this), &SideslipView::roleClicked, ui::ControlEvent::TouchUpInside);
    addSubview(control);
}

void SideslipView::buildTable() {
    const double avatarBottom = avatarImageView_->frame().maxY();
    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, avatarBottom + 40, bounds().size.width, ui::Screen::main().height() - avatarBottom});
    const auto self = selfAs(this);
    tableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    addSubview(tableView_);
}

void SideslipView::buildBottomButtons() {
    // These come after the table and so lie over it where the two overlap.
    addSubview(settingBtn());
    addSubview(feedBackBtn());
    addSubview(aboutBtn());
}

// Five entries are fixed, and the class network entry is slipped in behind the first when the
// account has it. That moves the later ones down: row 1 is the account switch without it and row 2
// with it. Code that acts on a row number has to allow for both layouts. The answer is taken when
// the rows are built, and a plain table reload does not ask again.
void SideslipView::buildRows() {
    rows_ = {{"slide_mybagbag@2x", "我的书包", std::nullopt},
             {"slide_switch@2x", "切换帐号", std::nullopt},
             {"slide_pwd@2x", "修改密码", std::nullopt},
             {"slide_update@2x", "版本更新", "v" + os::Bundle::main().shortVersion()},
             {"slide_logout@2x", "退出应用", std::nullopt}};
    if (hasClassNetworkRow()) {
        rows_.insert(rows_.begin() + 1, SliderRow{"left_menu_classv", kClassNetworkRowName, std::nullopt});
    }
    tableView_->reloadData();
}

// Copies the picture's frame on first use, so the avatar view must have been made by then.
const std::shared_ptr<ui::Button>& SideslipView::changeImageBtn() {
    if (!changeImageBtn_) {
        changeImageBtn_ = ui::make<ui::Button>(avatarImageView_->frame());
        changeImageBtn_->setBackgroundColor(ui::Color::clear());
        changeImageBtn_->addTarget(selfAs(this), &SideslipView::changeImageBtnAction,
                                   ui::ControlEvent::TouchUpInside);
    }
    return changeImageBtn_;
}

std::shared_ptr<SliderButton> SideslipView::makeBottomButton(ui::Rect frame, const char* image,
                                                             const char* title, int tag) {
    auto button = ui::make<SliderButton>(frame);
    button->setImageOfName_Title(image, title);
    // All the bottom buttons share one action, so the tag is what tells them apart: 0 for
    // settings, 1 for feedback, 2 for about.
    button->setTag(tag);
    button->addTarget(selfAs(this), &SideslipView::settingBtnAction, ui::ControlEvent::TouchUpInside);
    return button;
}

const std::shared_ptr<SliderButton>& SideslipView::settingBtn() {
    if (!settingBtn_) {
        settingBtn_ = makeBottomButton({20, 0.94 * ui::Screen::main().height(), 60, 20}, "slide_personalset",
                                       "设置", 0);
    }
    return settingBtn_;
}

const std::shared_ptr<SliderButton>& SideslipView::feedBackBtn() {
    if (!feedBackBtn_) {
        // Starts from the left neighbour's frame and moves it right by its width and the gap.
        // Settings spans x 20 to 80, so feedback begins at 80 plus the gap and about at 140 plus
        // twice the gap. Asking for a button also creates those to its left, so the chain works
        // whichever is requested first.
        ui::Rect frame = settingBtn()->frame();
        frame.origin.x = frame.maxX() + kBottomButtonGap;
        feedBackBtn_ = makeBottomButton(frame, "slide_feedback", "反馈", 1);
    }
    return feedBackBtn_;
}

const std::shared_ptr<SliderButton>& SideslipView::aboutBtn() {
    if (!aboutBtn_) {
        ui::Rect frame = feedBackBtn()->frame();
        frame.origin.x = frame.maxX() + kBottomButtonGap;
        aboutBtn_ = makeBottomButton(frame, "slide_aboutus", "关于", 2);
    }
    return aboutBtn_;
}

int SideslipView::numberOfRows(ui::TableView& /*tableView*/, int /*section*/) {
    return static_cast<int>(rows_.size());
}

std::shared_ptr<ui::TableViewCell> SideslipView::cellForRow(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SliderTableViewCell>(
        tableView.dequeueReusableCell(SliderTableViewCell::kReuseIdentifier));
    // Null here means that there was no cell to reuse or that it was of another type; a new one is
    // made in both cases.
    if (!cell) {
        cell = ui::make<SliderTableViewCell>();
    }
    // A row outside the list still gets a cell, because the table needs one returned, but it is
    // left unfilled.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows_.size()) {
        cell->setCellDic_with_isHomeCell(rows_[static_cast<std::size_t>(indexPath.row)], false, false);
    }
    return cell;
}

std::shared_ptr<ui::View> SideslipView::viewForFooter(ui::TableView& /*tableView*/, int /*section*/) {
    return ui::make<ui::View>();
}

void SideslipView::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The sign is tested before the cast to an unsigned type, and every later use of the row
    // number relies on this check.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows_.size()) {
        return;
    }
    if (rows_[static_cast<std::size_t>(indexPath.row)].icon == kSideMenuHomeworkIcon) {
        LoginUserUtil::setBool_forKey(false, "kHomeworkMark");
        os::NotificationCenter::defaultCenter().post(kHomeworkSuccessNotification, {{"bool", false}});
    }
    if (auto delegate = delegate_.lock()) {
        delegate->sideslipViewTableView_didSelectRowAtIndexPath(tableView, indexPath);
    }
}

void SideslipView::changeImageBtnAction(ui::Control& button) {
    if (auto delegate = delegate_.lock()) {
        delegate->changeImageBtnActionSideslipViewDelegate(button);
    }
}

void SideslipView::settingBtnAction(ui::Control& button) {
    if (auto delegate = delegate_.lock()) {
        // The cast gives null if the control is not a button, and setBtnClicked passes null
        // outright, so the delegate has to accept a call without a button.
        delegate->settingBtnActionDelegate(dynamic_cast<ui::Button*>(&button));
    }
}

void SideslipView::imageExViewDidOk(const std::shared_ptr<ui::Object>& object) {
    if (auto delegate = delegate_.lock()) {
        delegate->sideslipViewImageExViewDidOkDelegate(object);
    }
}

void SideslipView::logoutBtnClicked() {
    if (auto delegate = delegate_.lock()) {
        delegate->onLogoutBtnClicked();
    }
}

void SideslipView::setBtnClicked() {
    if (auto delegate = delegate_.lock()) {
        delegate->settingBtnActionDelegate(nullptr);
    }
}

// Visitors are tested first, then self-registered users; each gets its own refusal text and the
// delegate hears nothing. Other accounts go on to the delegate, and the role button travels along
// as the delegate of whatever is opened.
void SideslipView::roleClicked(ui::Control& /*badge*/) {
    if (LoginUserUtil::isVisitor()) {
        showRoleRefusal(kNotForVisitorsText);
        return;
    }
    if (LoginUserUtil::isRegister()) {
        showRoleRefusal(kNotForRegisteredText);
        return;
    }
    if (auto delegate = delegate_.lock()) {
        delegate->pushToExp(roleButtonAsExpDelegate(roleButton_));
    }
}

void SideslipView::showRoleRefusal(const std::string& text) {
    auto alert =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", text, "确认", "确认");
    // Given weakly and before the alert is shown, so the alert does not keep the menu alive and
    // its answers have somewhere to go from the start.
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void SideslipView::modifyUserImage() {
    const auto head = LoginUserUtil::headUrl();
    // Without a stored address an empty picture is passed, together with the name of the default
    // image.
    avatarImageView_->setNewImage_WithSpeWith_withDefaultImg(head ? IconPicture(*head) : IconPicture(),
                                                             kSideMenuAvatarInset, kSideMenuAvatarDefault);
}

void SideslipView::uploadAvatarSuccess(const os::Notification& /*notification*/) {
    std::weak_ptr<SideslipView> weak = selfAs(this);
    // The weak pointer is locked when the block runs, not when it is queued, since the menu may
    // disappear in between. The picture address is also read at that later moment, so the block
    // uses the value current then.
    os::dispatch_main([weak] {
        if (auto menu = weak.lock()) {
            const auto head = LoginUserUtil::headUrl();
            menu->avatarImageView_->setNewImage_WithSpeWith_withDefaultImg(
                head ? IconPicture(*head) : IconPicture(), kSideMenuAvatarInset, "chat_friend_default@2x");
        }
    });
}

void SideslipView::homeworkCome(const os::Notification& /*notification*/) {
    std::weak_ptr<SideslipView> weak = selfAs(this);
    os::dispatch_main([weak] {
        if (auto menu = weak.lock()) {
            // Only the cells are refreshed, from the rows already held; the content of the
            // notification is not looked at.
            menu->tableView_->reloadData();
        }
    });
}

// The button is built on the first notification and reused afterwards, but the click is set each
// time, with the address and name just received. It takes its left edge from the name label and
// its top from the bottom of the role button, so both must exist already.
void SideslipView::signInNotification(const os::Notification& notification) {
    const std::string url = stringForKey(notification.userInfo, "url");
    const std::string name = stringForKey(notification.userInfo, "name");
    if (!signInButton_) {
        const ui::Rect nickName = userNickName_->frame();
        signInButton_ = ui::make<ui::Button>(
            ui::Rect{nickName.origin.x, roleButtonAsControl(roleButton_)->frame().maxY(), 37, 18});
        signInButton_->setBackgroundImage(ui::Image::named("SignInButton"));
        signInButton_->setTitle("签到");
        signInButton_->setTitleColor(ui::Color::white());
        signInButton_->titleLabel()->setFont(ui::Font::system(12));
        addSubview(signInButton_);
    }
    std::weak_ptr<SideslipView> weak = selfAs(this);
    // The address and name are copied into the lambda because the notification is gone by the time
    // of the tap. The menu is held weakly, as it owns the button that keeps this action.
    ButtonExpand::setClick(*signInButton_, [weak, url, name] {
        auto menu = weak.lock();
        if (!menu) {
            return;
        }
        // The sign-in is recorded and announced before the delegate opens the page, so both happen
        // even when no delegate is left.
        menu->recordSignIn();
        os::NotificationCenter::defaultCenter().post(kRemoveSignInNotification);
        if (auto delegate = menu->delegate_.lock()) {
            delegate->pushToSignInUrl_name(url, name);
        }
    });
}

void SideslipView::recordSignIn() {
    saveMainEventSignInDate();
}

}  // namespace lumesca
