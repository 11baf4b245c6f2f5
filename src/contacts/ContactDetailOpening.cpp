/*
 * Builds the inputs of the contact detail screen and pushes that screen. forContact() compares
 * user ids to choose between own(), which gathers the user's rows from the groups, and alone(),
 * which gives a single row. push() creates the controller by name and hands over the inputs before
 * pushing it, because the screen reads them when its view loads.
 */
#include "contacts/ContactDetailOpening.h"

#include "contacts/ClassContactStore.h"
#include "contacts/ContactsScreenEntry.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {

ContactDetailInputs ContactDetailOpening::alone(std::shared_ptr<ADTIMContacter> contact) {
    ContactDetailInputs inputs;
    // Copied into the memberships first, because the next line moves the pointer away.
    inputs.memberships.push_back(contact);
    inputs.contact = std::move(contact);
    return inputs;
}

ContactDetailInputs ContactDetailOpening::own(std::shared_ptr<ADTIMContacter> contact, const Groups& groups,
                                              std::optional<std::string_view> ownType) {
    ContactDetailInputs inputs;
    inputs.contact = std::move(contact);
    const std::string userId = LoginUserUtil::userId();
    for (const auto& group : groups) {
        for (const auto& member : group->m_arrMember) {
            if ((!ownType || member->m_strType == *ownType) &&
                ClassContactStore::userIdOfChatId(member->m_strId) == userId) {
                const std::string name = group->m_strSchoolName + group->m_strGroupName;
                // The name, the class id and the member are appended together, so one index means
                // the same row in all three lists. classIds is keyed by name: two classes with the
                // same name leave only the later id there, while rowClassIds keeps both.
                inputs.classNames.push_back(name);
                inputs.rowClassIds.push_back(group->m_strNewClassId);
                inputs.classIds[name] = group->m_strNewClassId;
                inputs.memberships.push_back(member);
            }
        }
    }
    return inputs;
}

ContactDetailInputs ContactDetailOpening::forContact(std::shared_ptr<ADTIMContacter> contact, const Groups& groups,
                                                     std::optional<std::string_view> ownType) {
    const std::string userId = LoginUserUtil::userId();
    // With nobody logged in the user id is empty, and the check keeps an empty id from counting as
    // a match.
    const bool isUser = contact && !userId.empty() && ClassContactStore::userIdOfChatId(contact->m_strId) == userId;
    return isUser ? own(std::move(contact), groups, ownType) : alone(std::move(contact));
}

bool ContactDetailOpening::push(ui::ViewController& from, ContactDetailInputs inputs) {
    const auto detail = ui::ClassRegistry::shared().createController("ContactDetailViewController");
    auto* entry = dynamic_cast<ContactsScreenEntry*>(detail.get());
    if (!entry) {
        LOG_WARN("no contact detail screen to open");
        return false;
    }
    entry->setClassId(std::move(inputs.classId));
    entry->setContacter(std::move(inputs.contact));
    entry->setContacterArray(std::move(inputs.memberships));
    entry->setClassNameArray(std::move(inputs.classNames));
    entry->setClassIdArray(std::move(inputs.rowClassIds));
    entry->setClassIDDic(std::move(inputs.classIds));
    // Without a navigation controller nothing is pushed, yet the result is still true.
    if (const auto navigation = from.navigationController()) {
        navigation->pushViewController(detail, true);
    }
    return true;
}

}  // namespace lumesca
