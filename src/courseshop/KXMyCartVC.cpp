/*
 * Shows the unbought items and keeps four things in step: the rows, the chosen flags on them, the
 * price line and the state of the two action buttons. A reload goes from requestNobuyList to
 * showCart, which clears the choice; a tap on a cell's choose button goes to SelectBtnOfCell,
 * which updates the rest. Pay and Delete both collect their ids from the chosen flags. A confirmed
 * removal takes the rows out locally, and a finished purchase leads back through the bag to the
 * bought list.
 */
#include "courseshop/KXMyCartVC.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CartPrice.h"
#include "courseshop/CartTableViewCell.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXMyBagMainVC.h"
#include "courseshop/KXMyBoughtVC.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Money.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/BarButtonTitleFit.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

// Ids "a", "b" and "c" give "a,b,c", one id gives itself and an empty list gives an empty string.
std::string cartJoinedIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const auto& id : ids) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    return joined;
}

}  // namespace

LUMESCA_REGISTER_CLASS(KXMyCartVC)

KXMyCartVC::~KXMyCartVC() = default;

void KXMyCartVC::viewDidLoad() {
    MyBagListViewController::viewDidLoad();
    setTitle(kTitle);
    // Subscribed before the first request, so a course change during that request already triggers
    // a fresh load.
    followOwner(CourseShopNotifications::kCourseUpdate, nullptr,
                [weak = std::weak_ptr<KXMyCartVC>(selfAs(this))](const nlohmann::json&) {
                    if (const auto cart = weak.lock()) {
                        cart->requestNobuyList();
                    }
                });
    requestNobuyList();
}

// Safe to call repeatedly: each call takes a new ticket and binds both callbacks to it. A failed
// or refused reload leaves the rows, choices and price as they were.
void KXMyCartVC::requestNobuyList() {
    const auto ticket = cartRequest_.ask();
    const std::weak_ptr<KXMyCartVC> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getNobuyList_failedBlock(
        ticket.bind(weak,
                    [](KXMyCartVC& cart, const nlohmann::json& reply) {
                        if (isReplySuccess(reply)) {
                            cart.showCart(reply);
                        }
                    }),
        ticket.bind(weak, [](KXMyCartVC&, const ApiOperationPtr&, const ApiError&) {}));
}

void KXMyCartVC::showCart(const nlohmann::json& reply) {
    // The registry holds the coupons of the cart on screen only: never those of an earlier cart or user.
    DisCountListModel::sharedInstance().removeAll();
    // Comes before the price and button steps below, because setTipsString and enableActions skip
    // controls that do not exist yet.
    buildBottomBar();
    nChooseItermNum_ = 0;
    showReply(reply, SubjectModel::kCart, kBottomBarHeight);
    // Must follow showReply, since the price is worked out from the rows that call has just put in
    // place.
    setTipsString();
    enableActions(false);
}

void KXMyCartVC::buildBottomBar() {
    // btnPay_ doubles as the mark that the bar is built, so reloads reuse it. Until the first
    // successful reply there is no bar and nothing to pay or delete with.
    if (btnPay_) {
        return;
    }
    const auto& screen = ui::Screen::main();
    const double top = screen.height() - kBottomBarHeight;
    labTips_ = ui::make<ui::Label>(ui::Rect{0, top, screen.width() - kPayWidth, kBottomBarHeight});
    labTips_->setBackgroundColor(ui::Color::black());
    labTips_->setTextColor(ui::Color::white());
    labTips_->setFont(ui::Font::system(14));
    view()->addSubview(labTips_);
    btnPay_ = ui::make<ui::Button>(ui::Rect{screen.width() - kPayWidth, top, kPayWidth, kBottomBarHeight});
    btnPay_->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    btnPay_->setTitle(kPayTitle);
    btnPay_->setTitleColor(ui::Color::white());
    btnPay_->setTitleColor(ui::Color::darkGray(), ui::ControlState::Disabled);
    btnPay_->addAction(ui::ControlEvent::TouchUpInside,
                       [weak = std::weak_ptr<KXMyCartVC>(selfAs(this))](ui::Control&) {
                           if (const auto cart = weak.lock()) {
                               cart->Pay();
                           }
                       });
    view()->addSubview(btnPay_);
    // The navigation bar's right button is inherited and becomes the delete button here; its
    // pictures are cleared so that only the title is drawn. Its taps arrive through
    // settingBtnClicked.
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setTitle(kDeleteTitle);
    m_rightBtn->setTitle(std::string(), ui::ControlState::Disabled);
    // Drawn blank while nothing is chosen, it is still there to be found and named.
    m_rightBtn->setAccessibilityLabel(kDeleteTitle);
    m_rightBtn->setTitleColor(ui::Color::white());
    m_rightBtn->titleLabel()->setFont(ui::Font::system(14));
    m_rightBtn->setHidden(false);
    // Last, because the fit depends on the title and font set above.
    fitBarButtonToTitle(*m_rightBtn);
}

// Null before the bar is built, as m_rightBtn is not yet the delete button then.
std::shared_ptr<ui::Button> KXMyCartVC::btnDelete() const {
    return btnPay_ ? m_rightBtn : nullptr;
}

void KXMyCartVC::enableActions(bool enabled) {
    if (btnPay_) {
        btnPay_->setEnabled(enabled);
        m_rightBtn->setEnabled(enabled);
    }
}

// Flips the choice on the shared item, so pricing and chosenIds see it at once. Choosing two items
// and dropping one takes the count 1, 2, 1 and the buttons stay enabled; dropping the last one
// gives 0 and disables them.
void KXMyCartVC::SelectBtnOfCell(const ui::IndexPath& indexPath) {
    const auto& item = groupAt(indexPath.section).carts.at(static_cast<std::size_t>(indexPath.row));
    item->bChoose = !item->bChoose;
    nChooseItermNum_ += item->bChoose ? 1 : -1;
    enableActions(nChooseItermNum_ >= 1);
    setTipsString();
    tableView()->reloadRows({indexPath});
}

// Works from all rows and the coupon registry, so it must run again after any change to the rows,
// the choices or the coupons.
void KXMyCartVC::CaculatePrice() {
    auto price = CartPrice::CaculatePrice(arrData(), DisCountListModel::sharedInstance());
    nTotal_ = price.nTotal;
    nRedues_ = price.nRedues;
    arrDislist_ = std::move(price.arrDislist);
}

ui::AttributedString KXMyCartVC::tipsText(std::int64_t reduce, std::int64_t total) {
    ui::AttributedString text(std::string("参与优惠活动：") + (reduce != 0 ? "-" : "") + "¥" +
                              Money::yuanText(reduce) + ",总价");
    ui::TextAttributes totalStyle;
    totalStyle.foregroundColor = ui::Color::red();
    totalStyle.font = ui::Font::italicSystem(16);
    text.append("¥" + Money::yuanText(total), totalStyle);
    return text;
}

void KXMyCartVC::setTipsString() {
    CaculatePrice();
    if (labTips_) {
        labTips_->setAttributedText(tipsText(nRedues_, nTotal_));
    }
}

// Reads the flags on the rows, in the order of the groups and their items; nChooseItermNum_ is
// only a running count of the same flags.
std::vector<std::string> KXMyCartVC::chosenIds() const {
    std::vector<std::string> ids;
    for (const auto& group : arrData()) {
        for (const auto& item : group->carts) {
            if (item->bChoose) {
                ids.push_back(item->strId);
            }
        }
    }
    return ids;
}

void KXMyCartVC::Pay() {
    // Guards calls that do not come from a tap. The button is enabled only with at least one item
    // chosen, so the order page gets a non-empty id list.
    if (!btnPay_ || !btnPay_->isEnabled()) {
        return;
    }
    const auto page =
        KXWebViewController::initWithResId_type(cartJoinedIds(chosenIds()), KXWebViewController::kOrderPage);
    page->setTitle(kPayPageTitle);
    page->setBuySuccessBlock([weak = std::weak_ptr<KXMyCartVC>(selfAs(this))] {
        if (const auto cart = weak.lock()) {
            cart->popToBagThenShowBought();
        }
    });
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void KXMyCartVC::popToBagThenShowBought() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // With bag, cart and payment page on the stack, the result is bag and bought list, so going
    // back from the bought list leads to the bag. Both steps skip the animation to look like one
    // change. The return ends the loop, as the stack it walks has just changed. Without a bag on
    // the stack nothing happens.
    for (const auto& screen : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<KXMyBagMainVC>(screen)) {
            navigation->popToViewController(screen, false);
            navigation->pushViewController(ui::make<KXMyBoughtVC>(), false);
            return;
        }
    }
}

void KXMyCartVC::Delete() {
    if (!btnPay_ || !m_rightBtn->isEnabled()) {
        return;
    }
    showWaitingView();
    const std::weak_ptr<KXMyCartVC> weak = selfAs(this);
    // The choice is fixed at this moment: the same ids are sent and later taken out of the rows,
    // even if the choice changes while the request runs.
    auto removing = chosenIds();
    // Joined before the call because the list itself is moved into the success callback.
    const std::string joined = cartJoinedIds(removing);
    HttpConnctionManager::sharedInstance().deleteNobuyWithNId_flag_successBlock_failedBlock(
        joined, "1",
        [weak, removing = std::move(removing)](const nlohmann::json& reply) {
            const auto cart = weak.lock();
            if (!cart) {
                return;
            }
            // Both outcomes take the waiting view down first, otherwise it would cover the cart
            // and the tip.
            cart->removeWaitingView();
            // The bag's change is announced for every screen by CourseBagChanges, whether or not the cart
            // still shows.
            if (isReplySuccess(reply)) {
                cart->removedFromCart(removing);
            } else {
                cart->showTip(replyRefusalText(reply, "desc"));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto cart = weak.lock()) {
                cart->removeWaitingView();
                cart->showTip(kNetworkFailure);
            }
        });
}

void KXMyCartVC::removedFromCart(const std::vector<std::string>& ids) {
    // The server no longer has them: they leave the rows, the price and the choice now, not when (or
    // whether) the reload comes, so that nothing removed can be paid for.
    removeCartItems(ids);
    // Counted afresh from the remaining rows rather than by subtraction: if A and B were removed
    // and C was chosen meanwhile, the count is 1 and the buttons stay enabled.
    nChooseItermNum_ = static_cast<int>(chosenIds().size());
    enableActions(nChooseItermNum_ >= 1);
    setTipsString();
}

void KXMyCartVC::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

std::shared_ptr<ui::TableViewCell> KXMyCartVC::tableView_cellForRowAtIndexPath(
    GatelegSectionTableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::make<CartTableViewCell>();
    cell->delegate = std::weak_ptr<MybagCellBaseDelegate>(selfAs(this));
    // The index path goes into the cell along with the item; SelectBtnOfCell later uses such a
    // path to find the item again.
    cell->setContent_withIndexPath(
        *groupAt(indexPath.section).carts.at(static_cast<std::size_t>(indexPath.row)), indexPath);
    return cell;
}

double KXMyCartVC::tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KXMyCartVC::tableView_didSelectRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath& indexPath) {
    // A tap on the row opens the resource's page and leaves the choice alone; choosing goes
    // through SelectBtnOfCell.
    const auto& item = *groupAt(indexPath.section).carts.at(static_cast<std::size_t>(indexPath.row));
    openResourcePage(item.strId, item.strName);
}

}  // namespace lumesca
