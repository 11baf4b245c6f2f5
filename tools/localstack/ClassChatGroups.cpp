/*
 * Builds one chat group per class found through the school's accounts, with the members' chat
 * accounts, and registers the groups with the broker.
 */
#include "ClassChatGroups.h"

#include <algorithm>

#include "ChatHistory.h"
#include "SchoolStore.h"
#include "support/LoopbackBroker.h"

namespace lumesca::localstack {
namespace {

// The client names a class's group chat by the chat service's app code and the class id.
constexpr const char* kClassChatGroupPrefix = "1034";

}  // namespace

ClassChatGroups classChatGroupsOf(const SchoolStore& store) {
    ClassChatGroups groups;
    for (const auto& account : store.accounts()) {
        for (const auto& schoolClass : store.classesOf(account.userId)) {
            // Classmates lead to the same class again and again; only the first visit fills the
            // group.
            auto [group, added] = groups.try_emplace(kClassChatGroupPrefix + schoolClass.id);
            if (!added) {
                continue;
            }
            for (const auto& member : store.membersOf(schoolClass.id)) {
                group->second.push_back(ChatHistory::chatAccountOf(member.userId));
            }
            std::ranges::sort(group->second);
            // Unique drops only neighbouring repeats, hence the sort before it: b, a, b becomes a,
            // b, b and then a, b.
            group->second.erase(std::unique(group->second.begin(), group->second.end()), group->second.end());
        }
    }
    return groups;
}

void registerClassChatGroups(const SchoolStore& store, test::LoopbackBroker& broker) {
    // The map is a temporary that lives until the loop ends, so its member lists can be moved out.
    for (auto& [group, members] : classChatGroupsOf(store)) {
        broker.registerGroup(group, std::move(members));
    }
}

}  // namespace lumesca::localstack
