/*
 * Shows a parent the messages teachers sent to the served child and lets a parent of several
 * children switch between them. The children are taken once, either from initWithChild or from the
 * local database on first need, and that step also sets the title, refreshes the badges and
 * decides whether switching is offered. Each page request and each opened row then gets its child
 * from childrenIdForRequest. With two or more children that is the current child saved in the user
 * defaults, so a switch must save the new id before it asks for data.
 */
#include "homeschool/PHomeAndeSchoolViewController.h"

#include "api/HttpConnctionManager.h"
#include "foundation/LoginKeys.h"
#include "foundation/sqliteADO.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/NewMsgManager.h"
#include "homework/HomeworkScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr const char* kParentInboxHomeSchoolCounter = "1";

// Read afresh on each call, so a change of the current child made elsewhere counts from the next
// request on.
std::string parentInboxCurrentChild() {
    return os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

}  // namespace

LUMESCA_REGISTER_CLASS(PHomeAndeSchoolViewController)

void PHomeAndeSchoolViewController::viewDidLoad() {
    // The column names are in place before the base loads its view, so whatever it builds there
    // can use them.
    btnNameArr = {"作业通知", "成绩评语", "课程表"};
    HomeSchoolMessageListViewController::viewDidLoad();
    const double width = ui::Screen::main().width();
    titleBtn_ = ui::make<ui::Button>(ui::Rect{80, 20, width - 140, 44});
    titleBtn_->setBackgroundColor(ui::Color::clear());
    titleBtn_->setAccessibilityLabel("切换孩子");
    // The controller holds the button and the button holds this action, so a strong capture would
    // keep both alive for good.
    titleBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
        if (const auto inbox = weak.lock()) {
            inbox->changeChildrenBtnAction();
        }
    });
    navigationBG->addSubview(titleBtn_);
    m_rightBtn->setFrame({width - 70, 27, 60, 30});
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(15));
    m_rightBtn->setTitleColor(ui::Color::white());
    m_rightBtn->setTitle(std::nullopt);
    m_rightBtn->setHidden(true);
    // On a 320-wide screen the title button covers 80 to 260 and the right button starts at 250.
    // Without this the title button, added later, would take the taps on that strip.
    navigationBG->bringSubviewToFront(m_rightBtn);
}

void PHomeAndeSchoolViewController::viewWillAppear(bool animated) {
    HomeSchoolMessageListViewController::viewWillAppear(animated);
    // Called for its effect: the first appearance loads the children if nothing has yet, later
    // ones find them kept.
    childrenArr();
}

// ---- Children ----

void PHomeAndeSchoolViewController::initWithChild(std::shared_ptr<LoginUserChildrenInfoDTO> child) {
    // The first set of children stays; a later call changes nothing.
    if (childrenArr_) {
        return;
    }
    if (child) {
        // The id is copied out first, since the child itself is moved into the list in the same
        // call.
        const std::string childId = child->childrenId;
        takeChildren({std::move(child)}, childId);
    } else {
        childrenArr();
    }
}

const std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>>& PHomeAndeSchoolViewController::childrenArr() {
    // The optional tells "not loaded yet" from "no children", so a parent with none is not looked
    // up again each time.
    if (!childrenArr_) {
        const auto parentId = os::UserDefaults::standard()->stringForKey(KEY_REMOTEID).value_or(std::string());
        takeChildren(sqliteADO::queryUserChildrenInfo(parentId), parentInboxCurrentChild());
    }
    return *childrenArr_;
}

void PHomeAndeSchoolViewController::takeChildren(std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> children,
                                                 const std::string& titledChildId) {
    // Later loops use the children without a null check and rely on this.
    std::erase(children, nullptr);
    // The list must be stored before showChildName, which searches it.
    childrenArr_ = std::move(children);
    showChildName(titledChildId);
    for (const auto& child : *childrenArr_) {
        NewMsgManager::sharedInstance().refreshNewMsg_ClassId(kParentInboxHomeSchoolCounter, child->remoteId);
    }
    const bool canSwitch = childrenArr_->size() >= 2;
    m_rightBtn->setTitle(canSwitch ? std::optional<std::string>(kSwitchChildTitle) : std::nullopt);
    m_rightBtn->setHidden(!canSwitch);
}

// When no child has this id, the title stays as it was.
void PHomeAndeSchoolViewController::showChildName(const std::string& childId) {
    for (const auto& child : *childrenArr_) {
        if (child->childrenId == childId) {
            setTitle(child->childrenName);
            return;
        }
    }
}

std::string PHomeAndeSchoolViewController::childrenIdForRequest() {
    const auto& children = childrenArr();
    // A single child is served by its own id whatever the saved one is: opened for child "7" while
    // "9" is current, the requests ask for "7".
    if (children.size() >= 2) {
        return parentInboxCurrentChild();
    }
    return children.empty() ? std::string() : children.front()->childrenId;
}

void PHomeAndeSchoolViewController::settingBtnClicked() {
    changeChildrenBtnAction();
}

void PHomeAndeSchoolViewController::changeChildrenBtnAction() {
    const auto& children = childrenArr();
    if (children.size() < 2) {
        return;
    }
    auto sheet = ui::make<ui::ActionSheet>(kSwitchChildTitle, std::string("取消"), std::nullopt,
                                           std::vector<std::string>{});
    // The buttons follow the order of the children, which alertClickedButtonAtIndex needs to find
    // the chosen one.
    for (const auto& child : children) {
        sheet->addButton(child->childrenName);
    }
    sheet->setDelegate(std::static_pointer_cast<ui::AlertDelegate>(selfAs(this)));
    sheet->show();
}

void PHomeAndeSchoolViewController::alertClickedButtonAtIndex(ui::Alert&, int index) {
    const auto& children = childrenArr();
    // Index 0 is the cancel button, so child buttons count from 1: with three children, index 2
    // picks children[1] and index 4 is ignored.
    if (index < 1 || static_cast<std::size_t>(index) > children.size()) {
        return;
    }
    const auto& child = children[static_cast<std::size_t>(index - 1)];
    // This compares with the saved id, so it has to come before the new one is saved below.
    // Choosing the current child again keeps the rows and only reloads.
    if (child->childrenId != parentInboxCurrentChild()) {
        // The rows open and mark read with the current child's id: another child's never stay under it.
        switchListTo(child->childrenId);
    }
    setTitle(child->childrenName);
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, child->childrenId);
    requestData(true);
}

// ---- Pages and rows ----

void PHomeAndeSchoolViewController::requestData(bool isHeader) {
    // The children are settled before the base starts a request, so the title and the badges do
    // not wait for the answer.
    childrenArr();
    HomeSchoolMessageListViewController::requestData(isHeader);
}

std::string PHomeAndeSchoolViewController::filterOfColumn(int btnTag) const {
    if (btnTag == kFirstColumnTag) {
        return std::string(MessageKinds::kFilterParentHomeworkAndNotices);
    }
    if (btnTag == kSecondColumnTag) {
        return std::string(MessageKinds::kFilterParentRemarksAndScores);
    }
    // Tags other than these two have no filter.
    return {};
}

void PHomeAndeSchoolViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                    FailedBlock failure) {
    HttpConnctionManager::sharedInstance()
        .getParentMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
            currentSelectDate, page, std::string(MessageKinds::kListParentInbox), std::string(),
            smsMessageTypeStr, childrenIdForRequest(), std::move(success), std::move(failure));
}

void PHomeAndeSchoolViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                             std::shared_ptr<HomeworkListOutboxListDTO> record) {
    // The tag is set before the content call so that the cell has it while filling. It is the
    // second column's tag for rows of either column.
    cell.btnTagNumber = kSecondColumnTag;
    cell.homeAndeSchoolParentItem_content(indexPath, std::move(record));
}

void PHomeAndeSchoolViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    const std::string messageId = record.dataMarkId.value_or(std::string());
    const std::string kind = record.messageType.value_or(std::string());
    // The detail is the served child's message: it asks, marks read, replies and votes as that child.
    const std::string childId = childrenIdForRequest();
    if (kind == MessageKinds::kHomework) {
        // The screen is made by its class name, so its entry interface is looked up at run time,
        // and a screen without it gets none of these values. The block captures locals by
        // reference and must run before openRecord returns.
        pushScreen("PHomeworkDetailViewController", [&](ui::ViewController& screen) {
            if (auto* entry = dynamic_cast<HomeworkScreenEntry*>(&screen)) {
                entry->initWithBtnTag(kSecondColumnTag);
                entry->setDataMarkId(messageId);
                entry->setChildrenId(childId);
            }
        });
        return;
    }
    // Every kind but homework opens here, including a record with no kind, which passes an empty
    // one.
    pushScreen("PNotificationDetailViewController", [&](ui::ViewController& screen) {
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
            entry->initWithBtnTag(kSecondColumnTag);
            entry->setDataMarkId(messageId);
            entry->setSmsMEssageType(kind);
            entry->setChildrenId(childId);
        }
    });
}

}  // namespace lumesca
