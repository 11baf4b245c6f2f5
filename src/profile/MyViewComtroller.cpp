/*
 * Builds the tab from the stored session: a header, then three groups of tappable rows in a scroll
 * view. A row's tag is its group's base plus its index, and itemTap turns that tag into a screen,
 * an alert, a phone call or the share sheet. The alerts opened here come back through
 * alertView_clickButtonWithIndex, which tells them apart by their own tags. The version row is
 * built apart: buildGroup leaves its place empty and starts the check, then versionAnswered adds
 * the row and keeps the link and text that the update alert needs later.
 */
#include "profile/MyViewComtroller.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "campaigns/MainEventManager.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Bundle.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "profile/ExpWebViewController.h"
#include "profile/Myitem.h"
#include "profile/ProfileAvatarChange.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/MainTabBarVersionCheck.h"
#include "screens/WebViewViewController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(MyViewComtroller)

namespace {

constexpr double kMyTabAvatarSide = 64;
constexpr double kMyTabScrollTail = 115;

bool myTabHasLatticeRow() {
    const auto status = LoginUserUtil::LatticeStatus();
    if (!status) {
        return false;
    }
    if (status->is_string()) {
        return status->get<std::string>() == "1";
    }
    return status->is_number() && status->get<double>() == 1;
}

// Folds an empty address into "none", so that has_value() alone decides whether the sign-in button
// shows.
std::optional<std::string> myTabSignInUrl() {
    auto url = MainEventManager::signInUrl();
    if (!url || url->empty()) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

MyViewComtroller::~MyViewComtroller() = default;

void MyViewComtroller::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (navigationBG) {
        navigationBG->setBackgroundColor(ui::Color::clear());
        navigationBG->setImage(nullptr);
    }
    removeBackBtn();
    const std::weak_ptr<MyViewComtroller> weak = selfAs(this);
    followOwner("UpdateUseImage", nullptr, [weak](const nlohmann::json&) {
        if (auto tab = weak.lock()) {
            tab->updateUserImageMethod();
        }
    });
    // The tab owns the authorization object and hands itself over as a weak pointer, so that the
    // two do not keep each other alive.
    QQAuth_ = std::make_shared<sdk::TencentAuthorization>(
        kQQAppId, std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    buildHeader();
    buildGroups();
}

void MyViewComtroller::buildHeader() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    // The avatar's top follows the screen's height, but the banner's height follows its width. At
    // 320 x 568 the avatar runs from about 34 to 98 inside a banner about 107 high, so a change to
    // either has to be checked against the other.
    const double avatarTop = 0.06 * screen.height();
    bannerView_ = ui::make<ui::ImageView>(ui::Image::named("my_techer_banner.png"));
    bannerView_->setFrame({0, 0, width, width / 3});
    // The avatar and the sign-in button are children of the banner, which must accept touches
    // itself for their taps to arrive.
    bannerView_->setUserInteractionEnabled(true);
    view()->addSubview(bannerView_);

    iconHead_ = ui::make<RemoteImageView>(ui::Rect{32, avatarTop, kMyTabAvatarSide, kMyTabAvatarSide});
    iconHead_->setCornerRadius(kMyTabAvatarSide / 2);
    iconHead_->setClipsToBounds(true);
    iconHead_->setBorderWidth(1.5);
    iconHead_->setBorderColor(ui::Color::white());
    iconHead_->setImageForAllSDK_withDefaultImage(net::URL::withString(LoginUserUtil::headUrl().value_or("")),
                                                  ui::Image::named("avatar_default@2x.png"));
    iconHead_->setUserInteractionEnabled(true);
    iconHead_->setAccessibilityLabel("头像");
    auto avatarTap = ui::make<ui::TapGestureRecognizer>();
    // The tab owns the avatar view, which holds the recognizer and this closure; a strong capture
    // would close the circle and the tab would never be freed.
    avatarTap->addTarget(this, [weak = std::weak_ptr(selfAs(this))](ui::GestureRecognizer&) {
        if (auto tab = weak.lock()) {
            tab->changeHeadicon();
        }
    });
    iconHead_->addGestureRecognizer(avatarTap);
    bannerView_->addSubview(iconHead_);

    const double nameX = iconHead_->frame().maxX() + 5;
    // The name fills the space up to the sign-in button's left edge, which is width - 95. With
    // nameX at 32 + 64 + 5 = 101, a 320-point screen leaves it 124 points.
    auto name = ui::make<ui::Label>(ui::Rect{nameX, avatarTop, width - 95 - nameX, 34});
    name->setText(LoginUserUtil::nameOfCurrentLoginer().value_or(""));
    name->setTextColor(ui::Color::white());
    name->setFont(ui::Font::system(17));
    bannerView_->addSubview(name);

    const bool teacher = LoginUserUtil::isTeacher();
    auto roleIcon = ui::make<ui::ImageView>(ui::Image::named(teacher ? "my_teacher.png" : "my_adult.png"));
    roleIcon->setFrame({nameX, name->frame().maxY() + 3, 11, 13});
    bannerView_->addSubview(roleIcon);
    auto roleWord = ui::make<ui::Label>(ui::Rect{roleIcon->frame().maxX() + 3, roleIcon->frame().y(), 60, 13});
    roleWord->setText(teacher ? "教师" : "家长");
    roleWord->setTextColor(ui::Color::hex("FDFF52"));
    roleWord->setFont(ui::Font::system(13));
    bannerView_->addSubview(roleWord);

    signBtn_ = ui::make<ui::Button>(ui::Rect{width - 95, avatarTop + 5, 81, 44});
    signBtn_->setBackgroundImage(ui::Image::named("my_sign"));
    signBtn_->setAccessibilityLabel("签到");
    // The button is created in either case and merely hidden without an address, so signBtn_ is
    // set once the header is built.
    signBtn_->setHidden(!myTabSignInUrl().has_value());
    signBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
        if (auto tab = weak.lock()) {
            tab->signBtnClick();
        }
    });
    bannerView_->addSubview(signBtn_);
}

void MyViewComtroller::buildGroups() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    // The same width / 3 that buildHeader gives the banner as its height, so the scroll view
    // starts right below it. The two must change together.
    const double top = width / 3;
    scrBK_ = ui::make<ui::ScrollView>(ui::Rect{0, top, width, screen.height() - top});
    scrBK_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    scrBK_->setShowsVerticalScrollIndicator(false);
    scrBK_->setBounces(false);
    view()->addSubview(scrBK_);

    std::vector<RowSpec> personal{{"个人信息", "my_personal.png"}, {"我的书包", "my_bag.png"}};
    // Optional rows go at the end of their group. itemTap knows a row only by its position, so one
    // inserted earlier would shift the tags after it and make those rows open the wrong pages.
    if (LoginUserUtil::isTeacher() && !LoginUserUtil::isRegister()) {
        personal.push_back({"我的经验值", "my_exp.png"});
    }
    std::vector<RowSpec> account{{"修改密码", "my_passcode.png"}, {"帐号切换", "my_transform.png"}};
    if (myTabHasLatticeRow()) {
        account.push_back({"Lattice通话查询", "my_lattice.png"});
    }
    const std::vector<RowSpec> service{{"意见反馈", "my_idea.png"},
                                       {"关于我们", "my_aboutus.png"},
                                       {"版本更新", "my_version.png"},
                                       {"客服帮助", "my_service.png"},
                                       {"推荐给好友", "my_recommend.png"}};

    // The groups are built from top to bottom because each later one takes its place from the
    // frame of the one before.
    personalView_ = buildGroup(0, kPersonalBase, personal, std::nullopt);
    accountView_ = buildGroup(personalView_->frame().maxY() + kGroupGap, kAccountBase, account, std::nullopt);
    // Index 2 is the version row's place, and it has to agree with two constants: kServiceBase + 2
    // is kVersionRowTag (4002), and 2 * kRowSpacing is kVersionRowTop (80). Moving the row in the
    // list means changing all three.
    serviceView_ = buildGroup(accountView_->frame().maxY() + kGroupGap, kServiceBase, service, 2);
    // With three personal and two account rows the groups span 0 to 120, 130 to 210 and 220 to
    // 420, and the tail makes the content 535 high.
    scrBK_->setContentSize({width, serviceView_->frame().maxY() + kMyTabScrollTail});
}

std::shared_ptr<ui::ImageView> MyViewComtroller::buildGroup(double top, int base, const std::vector<RowSpec>& rows,
                                                            std::optional<std::size_t> skipped) {
    // The height counts the skipped row as well, so its 40 points stay reserved and the rows below
    // do not move when it is added.
    auto group = ui::make<ui::ImageView>(
        ui::Rect{0, top, ui::Screen::main().width(), static_cast<double>(rows.size()) * kRowSpacing});
    group->setBackgroundColor(ui::Color::white());
    group->setUserInteractionEnabled(true);
    scrBK_->addSubview(group);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An empty `skipped` equals no index, so a group built with nullopt gets all its rows at
        // once.
        if (skipped == i) {
            // The version row takes this place once the version check answers.
            checkVersionUpdate();
            continue;
        }
        const bool isLast = i + 1 == rows.size();
        // Tag 4003, the customer service row, shows its number on the right instead of an arrow,
        // because a tap dials and opens no page.
        const bool arrow = base + static_cast<int>(i) != kServiceBase + 3;
        addRow(*group, base + static_cast<int>(i), rows[i].title, rows[i].icon, arrow, arrow ? "" : "163727",
               isLast, static_cast<double>(i) * kRowSpacing);
    }
    return group;
}

std::shared_ptr<Myitem> MyViewComtroller::addRow(ui::ImageView& group, int tag, const std::string& title,
                                                 const std::string& icon, bool arrow, const std::string& rightTitle,
                                                 bool isLast, double top) {
    auto row =
        Myitem::initWithTitle_Image_NeedRightArrow_RightTitle_isHiddenLine(title, icon, arrow, rightTitle, isLast);
    // The factory has set the size; only the position in the group is decided here.
    row->setFrame({0, top, row->frame().width(), row->frame().height()});
    row->setTag(tag);
    row->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The tag is read from the tapped view at the time of the tap, so the same handler serves
    // every row. The tab is held weakly, as the rows belong to it.
    tap->addTarget(this, [weak = std::weak_ptr(selfAs(this))](ui::GestureRecognizer& recognizer) {
        auto tab = weak.lock();
        const auto tapped = recognizer.view();
        if (tab && tapped) {
            tab->itemTap(tapped->tag());
        }
    });
    row->addGestureRecognizer(tap);
    group.addSubview(row);
    return row;
}

// Gives null for an optional row that was not built, for the version row until the check has
// answered, and for all tags before the groups exist. The cast passes over a view that has the tag
// but is not a row.
std::shared_ptr<Myitem> MyViewComtroller::rowWithTag(int tag) const {
    for (const auto& group : {personalView_, accountView_, serviceView_}) {
        if (group) {
            if (auto row = std::dynamic_pointer_cast<Myitem>(group->viewWithTag(tag))) {
                return row;
            }
        }
    }
    return nullptr;
}

// ---- Version ----

void MyViewComtroller::checkVersionUpdate() {
    const std::weak_ptr<MyViewComtroller> weak = selfAs(this);
    askForVersionUpdate([weak](const VersionUpdateOffer& offer) {
        if (const auto tab = weak.lock()) {
            tab->versionAnswered(offer);
        }
    });
}

void MyViewComtroller::versionAnswered(const VersionUpdateOffer& offer) {
    // Link and description are stored for every answer, before the row is touched, because the
    // alert is made from these fields when the user taps later.
    trackViewURL_ = offer.url;
    summary_ = offer.description;
    if (offer.isNewer) {
        versionCode_ = "发现新版本" + offer.version + ",点击更新";
        // A forced update outranks an optional one. When a newer version comes with neither flag,
        // needForceUpdate_ keeps its earlier value, which is false at the start.
        if (offer.forceUpdate) {
            needForceUpdate_ = true;
        } else if (offer.update) {
            needForceUpdate_ = false;
        }
    } else {
        versionCode_ = "当前版本v" + os::Bundle::main().shortVersion() + ",已是最新";
    }
    // The check is started inside buildGroup, while serviceView_ is still unset. The row can be
    // added only by an answer that arrives after buildGroups has stored the group; an earlier one
    // just fills the fields.
    if (!serviceView_) {
        return;
    }
    // The check can be run again, so the row of an earlier answer is taken out first; otherwise
    // two rows with one tag would lie on top of each other.
    if (auto old = serviceView_->viewWithTag(kVersionRowTag)) {
        old->removeFromSuperview();
    }
    auto row = addRow(*serviceView_, kVersionRowTag, "版本更新", "my_version.png", false, versionCode_, false,
                      kVersionRowTop);
    // Must follow addRow, which turns touches on. With no newer version the row is plain text, and
    // a tap cannot open the update alert.
    row->setUserInteractionEnabled(offer.isNewer);
}

void MyViewComtroller::showVersionAlert() {
    // The answer itself was not kept, so an offer holding just the saved description, its other
    // fields at their defaults, is made to format the text.
    const VersionUpdateOffer texts{.description = summary_};
    std::shared_ptr<CommonAlertView> alert;
    // The forced alert has a single button, the upgrade. The optional one has "later" first and
    // the upgrade second, which is why its handler looks for index 1.
    if (needForceUpdate_) {
        alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            VersionUpdateOffer::kAlertTitle, texts.alertContents("请升级？"), VersionUpdateOffer::kUpgradeNowTitle,
            std::nullopt);
        alert->setTag(kForcedUpdateAlertTag);
    } else {
        alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            VersionUpdateOffer::kAlertTitle, texts.alertContents("请升级？"), VersionUpdateOffer::kUpgradeLaterTitle,
            VersionUpdateOffer::kUpgradeNowTitle);
        alert->setTag(kOptionalUpdateAlertTag);
    }
    alert->setIsCenter(false);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

// ---- Rows ----

void MyViewComtroller::itemTap(int tag) {
    switch (tag) {
        case kPersonalBase:
            pushScreen("EditDetailViewController", false);
            break;
        case kPersonalBase + 1:
            pushScreen("KXMyBagMainVC", true);
            break;
        case kPersonalBase + 2: {
            auto page = ExpWebViewController::initWithUrl(ExpWebViewController::pageUrl());
            page->delegate = std::weak_ptr<ExpWebViewDeleagte>(selfAs(this));
            if (auto navigation = navigationController()) {
                navigation->pushViewController(page, true);
            }
            break;
        }
        case kAccountBase:
            // Both conditions must hold for a refusal: a visitor for whom isRegister() is true
            // still reaches the password page, whereas the Lattice row below turns away every
            // visitor.
            if (LoginUserUtil::isVisitor() && !LoginUserUtil::isRegister()) {
                showTip(ProfileAvatarChange::kNotForVisitorsText, 1);
            } else {
                pushScreen("ChangePwdViewController", true);
            }
            break;
        case kAccountBase + 1: {
            auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
                "温馨提示", "确认要切换帐号吗?", "取消", std::string("确认"));
            alert->setTag(kSwitchAccountAlertTag);
            alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
            alert->show();
            break;
        }
        case kAccountBase + 2:
            // The visitor test comes first, so a user who is both visitor and registered sees the
            // visitors' text. The page is created only when neither applies.
            if (LoginUserUtil::isVisitor()) {
                showTip(ProfileAvatarChange::kNotForVisitorsText, 2);
            } else if (LoginUserUtil::isRegister()) {
                showTip("尊敬的用户，该功能需要您开通Lattice才能使用。", 2);
            } else if (auto page = ui::ClassRegistry::shared().createController("ClassNetViewController")) {
                // The user type is handed over before the push, so the page has it by the time it
                // is shown. A page without this interface is pushed all the same.
                if (auto entry = std::dynamic_pointer_cast<ProfileScreenEntry>(page)) {
                    entry->setType(LoginUserUtil::userType());
                }
                if (auto navigation = navigationController()) {
                    navigation->pushViewController(page, true);
                }
            }
            break;
        case kServiceBase:
            pushScreen("FeedbackViewController", false);
            break;
        case kServiceBase + 1:
            pushScreen("AbouViewController", false);
            break;
        case kVersionRowTag:
            showVersionAlert();
            break;
        case kServiceBase + 3:
            // On a device that cannot open telephone links the tap does nothing.
            if (os::URLOpener::shared().canOpenURL(kServicePhoneUrl)) {
                os::URLOpener::shared().openURL(kServicePhoneUrl);
            }
            break;
        case kServiceBase + 4:
            createShareView();
            break;
        default:
            break;
    }
}

// Screens are looked up by their registered class name, which the compiler cannot check. An
// unknown name, like a missing navigation controller, returns silently, so a misspelling shows
// only as a row that does not react.
void MyViewComtroller::pushScreen(const std::string& className, bool withDelegate) {
    auto screen = ui::ClassRegistry::shared().createController(className);
    auto navigation = navigationController();
    if (!screen || !navigation) {
        return;
    }
    if (withDelegate) {
        if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen)) {
            base->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(selfAs(this));
        }
    }
    navigation->pushViewController(screen, true);
}

void MyViewComtroller::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    switch (alertView.tag()) {
        // The index is ignored because this alert has one button, and pressing it means upgrading.
        case kForcedUpdateAlertTag:
            os::URLOpener::shared().openURL(trackViewURL_);
            break;
        case kOptionalUpdateAlertTag:
            if (index == 1) {
                os::URLOpener::shared().openURL(trackViewURL_);
            }
            break;
        // This tag has the same value as kAccountBase, 3000. They do not collide, since alert tags
        // are compared only here and row tags only in itemTap.
        case kSwitchAccountAlertTag:
            if (index == 1) {
                switchAccount();
            }
            break;
        default:
            break;
    }
}

void MyViewComtroller::resetAccountPlist() {
    AccountScope::turnOffSavedAutoLogin();
}

void MyViewComtroller::switchAccount() {
    AccountScope::leaveToLogin(AccountScope::Road::Logout);
}

void MyViewComtroller::signBtnClick() {
    // The date is saved and the notification posted on the tap itself, so neither depends on what
    // the user does on the page or on whether it can be pushed.
    MainEventManager::saveSignInDate();
    os::NotificationCenter::defaultCenter().post("EVENT_REMOVESIGNIN_NOTIFICATION");
    // The address is asked for again instead of being kept from buildHeader, so the page gets the
    // current one; if there is none by now, an empty address is passed.
    const auto url = MainEventManager::signInUrl();
    auto page = WebViewViewController::initWithUrl_isNeedUserInfo(url.value_or(""), true);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void MyViewComtroller::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

}  // namespace lumesca
