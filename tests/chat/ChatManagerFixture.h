#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChatKitFixture.h"
#include "chat/IMServerManager.h"
#include "halyard/VYMessageText.h"
#include "support/ScopedConfig.h"

namespace lumesca::test {

// The chat manager over a kit of its own, pointed at the loopback chat server and broker as the configured
// chat servers, with teacher 5876 logged in to the service and known to the chat server as "1034_5876"
// (identification = account, empty prefix). A parent, 6001, is a contact in class group "1034301".
class ChatManagerFixture : public ChatKitFixture {
  protected:
    static constexpr const char* kTeacherId = "5876";
    static constexpr const char* kTeacherAccount = "1034_5876";
    static constexpr const char* kParentAccount = "1034_6001";
    static constexpr const char* kParentName = "李家长";
    static constexpr const char* kGroupId = "1034301";
    static constexpr const char* kGroupName = "三年级一班";

    void SetUp() override;
    void TearDown() override;

    IMServerManager& manager() { return IMServerManager::sharedInstance(); }
    // Logs the teacher in to chat and drives until the broker accepted the connection.
    void loginToChat();
    // A frame from the parent to the teacher (one-to-one) or to the class group, as the broker delivers it.
    void deliverFromParent(const halyard::VYMessagePtr& message, bool group = false);
    // The same from another chat account.
    void deliverFrom(const std::string& sender, const halyard::VYMessagePtr& message, bool group = false);
    static std::shared_ptr<halyard::VYMessageText> parentText(const std::string& text, bool group = false);
    // The ids of the conversations the kit's chat manager lists, as its first page of 20 gives them.
    std::vector<std::string> listedConversationIds();

  private:
    std::optional<ScopedConfig> config_;
};

}  // namespace lumesca::test
