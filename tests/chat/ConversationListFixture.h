#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ChatManagerFixture.h"
#include "foundation/ADTChatMessage.h"
#include "platform/ui/NavigationController.h"
#include "support/UiDriver.h"

namespace lumesca::test {

// The two designs of the message tab over the chat manager: a class of the teacher, two parents and the
// teacher as members, no hidden classes, and the stored chat rows each list is built from.
class ConversationListFixture : public ChatManagerFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the list pushed, so that its navigation takes what its rows open.
    void showInNavigation(const std::shared_ptr<ui::ViewController>& list);

    static void store(const std::string& chatId, int chatType, int contentType, const std::string& body,
                      const std::string& time, int status = ChatMessageStatus::Read);
    static int storedRowsCount(const std::string& chatId);

    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;
};

}  // namespace lumesca::test
