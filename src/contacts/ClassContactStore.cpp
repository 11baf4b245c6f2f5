/*
 * Rewrites the local contact tables from a server reply. storeGroupList opens the outer
 * transaction, clears the old contacts and passes each class entry to storeClass, which opens its
 * own transaction inside it. A failure at any level returns before the outer commit, so nothing
 * from the reply is kept. The user default is written only after that commit.
 */
#include "contacts/ClassContactStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginKeys.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

// A missing key and a non-object both read as a static null, so callers need only test the type
// they want. The result is a reference into the dictionary and must not outlive it.
const nlohmann::json& classContactStoreField(const nlohmann::json& dictionary, const char* key) {
    static const nlohmann::json kClassContactStoreAbsent;
    if (!dictionary.is_object()) {
        return kClassContactStoreAbsent;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? kClassContactStoreAbsent : *found;
}

}  // namespace

bool ClassContactStore::storeClass(const nlohmann::json& classEntry) {
    if (!classEntry.is_object()) {
        return false;
    }
    // Inside a whole list's store this is a savepoint of its transaction.
    SqliteDataManager::Transaction transaction(SqliteDataManager::sharedInstance());
    if (!transaction.active()) {
        return false;
    }
    const std::string groupId = groupIdOfClass(classEntry);
    const nlohmann::json& members = classContactStoreField(classEntry, "memberlist");
    // Old rows go first, so members who have left the class do not linger. If a list names the
    // same class twice, the later entry therefore replaces the earlier one.
    if (!sqliteADO::clearGroupTableWithGroupId(groupId) || !sqliteADO::clearContactTableWithGroupId(groupId)) {
        return false;
    }
    // An empty member list stores no member rows, which is not a failure: the class row still goes in.
    const bool hasMembers = members.is_array() && !members.empty();
    if (hasMembers && !sqliteADO::saveContactToDB_withGroupID(members, groupId)) {
        return false;
    }
    // The commit is reached only when the class row was saved, and its own result decides the
    // return value.
    return sqliteADO::saveGroupToDB(classEntry) && transaction.commit();
}

// Only the first "_" separates: "1034_57" gives "57" and "1034_5_7" gives "5_7".
std::string ClassContactStore::userIdOfChatId(std::string_view chatId) {
    const std::size_t separator = chatId.find('_');
    return separator == std::string_view::npos ? std::string() : std::string(chatId.substr(separator + 1));
}

std::string ClassContactStore::chatIdOfUser(std::string_view userId) {
    return fmt::format("{}_{}", kChatAppCode, userId);
}

// There is no separator here, unlike in a chat id: "classid" 57 gives "103457".
std::string ClassContactStore::groupIdOfClass(const nlohmann::json& classEntry) {
    return fmt::format("{}{}", kChatAppCode, integerForKey(classEntry, "classid"));
}

bool ClassContactStore::storeGroupList(const nlohmann::json& reply) {
    SqliteDataManager& database = SqliteDataManager::sharedInstance();
    {
        SqliteDataManager::Transaction transaction(database);
        if (!transaction.active()) {
            LOG_WARN("the class contacts could not be stored: no transaction");
            return false;
        }
        if (!database.clearContactTable()) {
            LOG_WARN("the class contacts could not be cleared; the old tables stay");
            return false;
        }
        const nlohmann::json& classes = classContactStoreField(reply, "list");
        // Without an array there is nothing to add, and the cleared tables are committed as they
        // are.
        if (classes.is_array()) {
            for (const auto& classEntry : classes) {
                // Skipped here because storeClass would return false for it, and that would
                // abandon the whole list.
                if (!classEntry.is_object()) {
                    LOG_DEBUG("a class entry that is not a dictionary is left out");
                    continue;
                }
                if (!storeClass(classEntry)) {
                    LOG_WARN("class {} could not be stored; the old contact tables stay",
                             groupIdOfClass(classEntry));
                    return false;
                }
            }
        }
        if (!transaction.commit()) {
            LOG_WARN("the class contacts could not be committed; the old tables stay");
            return false;
        }
    }
    // Runs after the transaction's scope has closed, so a failed store leaves the earlier setting
    // untouched. A reply without the field passes a JSON null.
    os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, classContactStoreField(reply, "has_shortdn"));
    return true;
}

}  // namespace lumesca
