#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ChatPeerFixture.h"
#include "support/LoopbackBroker.h"

namespace lumesca {
class ChatBaseTableViewCell;
}

namespace lumesca::test {

// The teacher sends from her chat screen, to the parent or in the class group, while the parent's program
// reports what it keeps; a recorded voice comes from a speech-like microphone.
class ChatSendingFixture : public ChatPeerFixture {
  protected:
    void SetUp() override;

    // Sends a text, a picture or a three-second voice note from the open chat; the row it shows, being sent.
    std::shared_ptr<ADTChatMessage> sendOfKind(const std::shared_ptr<ChatMainViewController>& screen, int kind);
    // The stored status of the teacher's row with that key, -100 when there is none.
    int storedStatus(const std::string& key, bool group = false) const;
    std::shared_ptr<ChatBaseTableViewCell> shownCell(const ChatMainViewController& screen,
                                                     const std::string& key) const;
    // The copies of the teacher's messages the broker took, DUP copies of the client's own repeats apart.
    std::vector<BrokerMessage> newCopies() const;
    // How many messages of that kind from the teacher the parent's program has kept since it started.
    std::size_t keptAtParent(int kind, bool group = false) const;
    // A text the parent receives after whatever the teacher sent before it: once it is there, so is every
    // copy of what came before.
    void sendMarkerAndAwaitIt(const std::shared_ptr<ChatMainViewController>& screen, const std::string& text,
                              bool group = false);

  private:
    // The parent's program reports each kept message as "received", its chat, its kind, then more.
    static std::string arrivalPrefix(int kind, bool group);
};

}  // namespace lumesca::test
