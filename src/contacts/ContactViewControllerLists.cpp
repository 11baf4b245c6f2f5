// The contacts tab's lists: loading the classes from the local tables, grouping and filtering members, the
// server refresh of the tables, and the list modes that mark greeted members.

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ClassListRequest.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace lumesca {
namespace {

// The running campaign is the New-Year greeting.
bool contactListsGreetingCampaign() {
    return os::UserDefaults::standard()->integerForKey("type") == 1;
}

}  // namespace

void ContactViewController::requestData(bool) {
    m_isShowTeacher = true;
    m_isShowParent = true;
    switch (m_currentDataType) {
        case 0:
            // Asked first, so that a tab with no classes yet knows they are on their way.
            if (asksForClasses() && !ClassListRequest::shared().hasClassList()) {
                refreshContacts();
            }
            configClassList();
            break;
        case 1:
            refreshHistoryContactTableView();
            break;
        case 2:
            refreshClassTableView();
            break;
        default:
            break;
    }
}

std::shared_ptr<ADTIMGroup> ContactViewController::currentGroup() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<std::int64_t>(m_arrGroup.size())) {
        return nullptr;
    }
    return m_arrGroup[static_cast<std::size_t>(m_currentIndex)];
}

void ContactViewController::storeSelectedClass(const ADTIMGroup& group, bool withStudentCount) {
    const auto defaults = os::UserDefaults::standard();
    defaults->setObject(kSelectIdKey, group.m_strNewClassId);
    defaults->setObject(kSelectNameKey, group.m_strSchoolName + group.m_strGroupName);
    if (withStudentCount) {
        defaults->setObject(kSelectStudentCountKey, group.m_stuNum);
    }
}

void ContactViewController::configClassList() {
    m_arrGroup = sqliteADO::queryAllGroupFromDB();
    initView();
    showCurrentClass();
}

bool ContactViewController::asksForClasses() {
    return !LoginUserUtil::isVisitor() && !LoginUserUtil::isRegister();
}

void ContactViewController::showCurrentClass() {
    if (!asksForClasses()) {
        return;
    }
    if (m_arrGroup.empty()) {
        // The pull-down ends here too: it is how the user asks for the classes again.
        endRefreshing();
        // Telling the person to log out is for a failure: classes on their way are waited for.
        waitingForClasses_ = ClassListRequest::shared().isAsking();
        if (!waitingForClasses_) {
            showTip(kNoContactsTip, 2);
        }
        return;
    }
    if (!currentGroup()) {
        // The class shown before has left the server: the first class takes its place.
        m_currentIndex = 0;
    }
    const auto group = currentGroup();
    markClassButtons(m_currentIndex);
    storeSelectedClass(*group);
    showMembersMatchingSearch(*group);
}

void ContactViewController::showMembersMatchingSearch(const ADTIMGroup& group) {
    // The list always says what the search field says, whatever regroups it.
    const std::string searched = searchBar_ ? searchBar_->text() : std::string();
    processContacts(ContactGrouping::filter(group.m_arrMember, searched));
}

void ContactViewController::processContacts(Contacters members) {
    m_shownContacts = std::move(members);
    ContactSections sections = ContactGrouping::group(m_shownContacts);
    m_arrParentContacts = std::move(sections.parentGroups);
    m_arrTeacherContacts = std::move(sections.teachers);
    m_isShowTeacher = true;
    m_isShowParent = true;
    reloadDataAndStopIndicator();
}

void ContactViewController::classBtnClicked(ui::Control& sender) {
    const std::int64_t index = sender.tag() - kClassButtonTagBase;
    markClassButtons(index);
    m_currentIndex = index;
    const auto group = currentGroup();
    if (!group) {
        return;
    }
    storeSelectedClass(*group);
    showMembersMatchingSearch(*group);
    // Another class's people: the list opens at its top, not where the class left was scrolled to.
    showSwitchedList();
}

void ContactViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    if (const auto group = currentGroup()) {
        processContacts(ContactGrouping::filter(group->m_arrMember, text));
    }
}

void ContactViewController::refreshContacts() {
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    // What the server answered is stored whether or not this screen is still there.
    ClassListRequest::shared().ask([weak](bool stored) {
        const auto screen = weak.lock();
        if (!screen) {
            return;
        }
        const bool waitedForClasses = screen->m_arrGroup.empty() && screen->m_currentDataType == 0;
        if (!stored) {
            // The classes the list waited for did not come (unless a later asking is still out): a screen
            // that showed none of them (the search) has nothing to tell.
            if (screen->waitingForClasses_ && !ClassListRequest::shared().isAsking()) {
                screen->waitingForClasses_ = false;
                screen->showTip(kNoContactsTip, 2);
            }
            return;
        }
        screen->waitingForClasses_ = false;
        if (waitedForClasses) {
            // The tab showed no classes because it had none stored: show the ones that came.
            screen->configClassList();
            return;
        }
        // The rows redraw from the records they hold, so a changed class-network plan shows at once; new
        // classes and members come with the next list load.
        screen->reloadDeals();
    });
}

bool ContactViewController::saveIMContactsWith(const nlohmann::json& classEntry) {
    return ClassContactStore::storeClass(classEntry);
}

void ContactViewController::markGreeted(Contacters members, std::function<void()> next) {
    if (!contactListsGreetingCampaign()) {
        next();
        return;
    }
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    auto shared = std::make_shared<std::function<void()>>(std::move(next));
    HttpConnctionManager::sharedInstance().getBnList_failedBlock(
        [weak, members = std::move(members), shared](const nlohmann::json& reply) {
            if (!weak.lock()) {
                return;
            }
            if (isReplySuccess(reply)) {
                std::set<std::string> greeted;
                const auto list = reply.find("list");
                if (list != reply.end() && list->is_array()) {
                    for (const auto& entry : *list) {
                        greeted.insert(stringForKey(entry, "userid"));
                    }
                }
                LOG_DEBUG("已拜年{}", nlohmann::json(greeted).dump());
                for (const auto& member : members) {
                    if (member) {
                        const std::string userId = ClassContactStore::userIdOfChatId(member->m_strId);
                        member->m_isBn = !userId.empty() && greeted.count(userId) > 0;
                    }
                }
            } else {
                LOG_DEBUG("拜年列表获取失败:{}", stringForKey(reply, "desc"));
            }
            (*shared)();
        },
        [weak, shared](const ApiOperationPtr&, const ApiError& error) {
            LOG_DEBUG("拜年列表获取失败:{}", error.message);
            if (weak.lock()) {
                (*shared)();
            }
        });
}

void ContactViewController::refreshAllContactTableView() {
    m_currentDataType = 0;
    initView();
    Contacters members = SqliteDataManager::sharedInstance().queryAllContact();
    m_isShowTeacher = true;
    m_isShowParent = true;
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    markGreeted(members, [weak, members] {
        if (const auto screen = weak.lock()) {
            screen->processContacts(members);
        }
    });
}

void ContactViewController::refreshHistoryContactTableView() {
    m_currentDataType = 1;
    initView();
    Contacters history = sqliteADO::queryAllHistoryContacts();
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    markGreeted(history, [weak, history] {
        if (const auto screen = weak.lock()) {
            screen->m_arrHistory = history;
            screen->m_isShowTeacher = true;
            screen->m_isShowParent = true;
            screen->reloadDeals();
        }
    });
}

void ContactViewController::refreshClassTableView() {
    m_currentDataType = 2;
    m_arrGroup = sqliteADO::queryAllGroupFromDB();
    initView();
    Contacters members;
    for (const auto& group : m_arrGroup) {
        members.insert(members.end(), group->m_arrMember.begin(), group->m_arrMember.end());
    }
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    markGreeted(std::move(members), [weak] {
        if (const auto screen = weak.lock()) {
            screen->showCurrentClass();
        }
    });
}

}  // namespace lumesca
