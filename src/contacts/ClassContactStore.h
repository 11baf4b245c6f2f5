#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Stores the server's class contact lists (a successful "grouplistnew" reply) in the local contact tables.
// The login and the contacts tab both store the reply this one way.
class ClassContactStore {
  public:
    // The application code that starts every class group id and chat id.
    static constexpr const char* kChatAppCode = "1034";

    ClassContactStore() = delete;

    // Replaces the logged-in user's classes and members with the reply's "list", all or nothing: when any
    // write fails, the tables keep what they held before (logged). A class without members still stores its
    // class row. On success "has_shortdn" goes unchanged to KEY_ISOPEN_LATTICE. Returns whether it stored.
    static bool storeGroupList(const nlohmann::json& reply);
    // Replaces one class of the list (a "list" entry: "classid", its class fields and "memberlist") in the
    // logged-in user's tables: its class row and member rows go, the entry's are stored; all or nothing, so a
    // failed write leaves the class as it was. False for an entry that is not a dictionary.
    static bool storeClass(const nlohmann::json& classEntry);

    // The user id in a member's chat id ("1034_<user id>"): what follows the first "_"; the empty text for an
    // id without one.
    static std::string userIdOfChatId(std::string_view chatId);
    // "1034_<user id>"
    static std::string chatIdOfUser(std::string_view userId);
    // "1034" followed by the entry's "classid" read as a 64-bit integer.
    static std::string groupIdOfClass(const nlohmann::json& classEntry);
};

}  // namespace lumesca
