#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ChatDeletion.h"

namespace halyard {
class VYImKit;
}

namespace lumesca {

// The one way a person's deletion of a chat, or of one message in it, reaches both stores that hold chat
// messages (the app's rows the screens read and the chat kit's store), in an order a kill at any moment
// leaves recoverable:
//   1. one transaction of the app's: the deletion is kept and the app's rows it covers go;
//   2. the kit lets go of the same messages: what it owes to send of them, their rows, media and files
//      (their ids stay, so a copy that comes again is dropped), in the account's store only;
//   3. once the kit says its store let go, the kept deletion is marked finished in the kit.
// Every chat login of the account does step 2 again for each deletion not marked so. The deletion stays
// kept after that, as the kit keeps the ids of what it deleted: whatever the kit still holds or hands over
// of what it covers (a history page, a message handed over again, a message the kit files under another
// chat's key) never becomes a row again. A kill before step 1 leaves the chat as it was. Main thread only.
class ChatDeletions {
  public:
    ChatDeletions() = delete;

    // Step 1 for the chat, up to this moment: a message the kit files after it stays. False when the app's
    // rows could not be deleted; nothing changed then.
    static bool deleteChat(const std::string& chatId, int chatType);
    // Step 1 for one message of the chat.
    static bool deleteMessage(const std::string& chatId, int chatType, std::uint64_t messageId);
    // Steps 2 and 3 for each deletion of the logged-in account the kit has not finished, in the kit's store
    // open now, which must be that account's.
    static void finishInKit(halyard::VYImKit& kit);

    // The deletions the logged-in account keeps.
    static std::vector<ChatDeletion> kept();
    static bool covers(const std::vector<ChatDeletion>& deletions, const std::string& chatId,
                       std::uint64_t messageId);
};

}  // namespace lumesca
