#pragma once

#include <string>

namespace lumesca {

// The chat session values that the chat login keeps in the standard user defaults. The image downloader
// sends them with every remote image request.
class ChatServiceUtil {
  public:
    // "KEY_TCP_SESSIONID", or the empty text when absent.
    static std::string sessionId();
    // "KEY_TCP_USERID", or the empty text when absent.
    static std::string userIdForChat();

    static constexpr const char* kSessionIdKey = "KEY_TCP_SESSIONID";
    static constexpr const char* kUserIdKey = "KEY_TCP_USERID";
};

}  // namespace lumesca
