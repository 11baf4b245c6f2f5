/*
 * Builds the recipient picker's groups by going from the user to their classes and from each class
 * to its members, keeping only the parents. A user without a teacher's account is refused before
 * any class is read.
 */
#include "SchoolRecipients.h"

#include "SchoolReplies.h"
#include "SchoolStore.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

// The same "1" has separate meanings: here a class member who is a parent, below the type of a
// group, and in an account's `userType` a teacher.
constexpr const char* kSchoolRecipientsParent = "1";
constexpr const char* kSchoolRecipientsClassGroup = "1";

ServerReply schoolRecipientGroups(const SchoolStore& store, const std::string& user) {
    const auto account = store.accountOfUser(user);
    if (!account || account->userType != "1") {
        return schoolRefusal("只有老师可以发送消息");
    }
    json groups = json::array();
    for (const auto& schoolClass : store.classesOf(user)) {
        json members = json::array();
        for (const auto& member : store.membersOf(schoolClass.id)) {
            if (member.type != kSchoolRecipientsParent) {
                continue;
            }
            // The member row supplies the name, the account supplies `tel`. A parent without an
            // account stays in the list with an empty `tel`.
            const auto parent = store.accountOfUser(member.userId);
            members.push_back({{"id", member.userId},
                               {"name", member.name},
                               {"tel", parent ? parent->account : std::string()},
                               {"head_image", ""}});
        }
        // The count is taken after filtering, so it covers parents only. A class without parents
        // still gives a group, with "0".
        groups.push_back({{"group_id", schoolClass.id},
                          {"group_name", schoolClass.name},
                          {"group_members_count", std::to_string(members.size())},
                          {"group_type", kSchoolRecipientsClassGroup},
                          {"group_members", members}});
    }
    return ServerReply::encrypted({{"result", "1"}, {"groupList", groups}});
}

}  // namespace

std::vector<StackRow> schoolRecipientRows() {
    return {
        {.name = "getHomeSchoolGroupInfo",
         .reply = [](const StackRequest& r) { return schoolRecipientGroups(r.school.store, r.userId); },
         .reads = {"/groupList"}},
    };
}

}  // namespace lumesca::localstack
