#include "foundation/ChatServiceUtil.h"

#include "platform/os/UserDefaults.h"

namespace lumesca {

std::string ChatServiceUtil::sessionId() {
    return os::UserDefaults::standard()->stringForKey(kSessionIdKey).value_or(std::string());
}

std::string ChatServiceUtil::userIdForChat() {
    return os::UserDefaults::standard()->stringForKey(kUserIdKey).value_or(std::string());
}

}  // namespace lumesca
