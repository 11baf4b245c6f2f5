// Ends through the static destructors while the chat store's queue still holds work that uses the chat
// manager, as the app does when a signal ends it while chat messages are being filed. The queue is made first
// and the manager after it, in the order the app's login makes them; the work runs only once the exit has
// begun. A manager destroyed before the queue's worker is joined is a use after free in that work, which the
// sanitizers report, ending the program with status 1; 0 otherwise.

#include <future>
#include <vector>

#include "halyard/MTDatabase.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageText.h"

namespace {

using halyard::MTDatabase;

// Made after the queue and before the manager: at exit it goes after the manager and before the queue, and
// lets the queue's waiting work run then, waiting for it to end.
class ChatQueueExitGate {
  public:
    static ChatQueueExitGate& shared() {
        static ChatQueueExitGate gate;
        return gate;
    }
    ChatQueueExitGate(const ChatQueueExitGate&) = delete;
    ChatQueueExitGate& operator=(const ChatQueueExitGate&) = delete;
    ~ChatQueueExitGate() {
        open_.set_value();
        MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
    }

    std::shared_future<void> opened() const { return opened_; }

  private:
    ChatQueueExitGate() = default;

    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
};

}  // namespace

int main() {
    MTDatabase::dispatchOnDatabaseThread_synchronous([] {}, true);
    const std::shared_future<void> opened = ChatQueueExitGate::shared().opened();
    auto& manager = halyard::VYChatManagerShared();
    // A listed conversation: the list then holds memory of its own, which the manager's end frees.
    manager.addMessage_onCompleate(halyard::VYMessageText::initWithChatType_ToId_MessageText(0, "7", "hi"), nullptr);
    MTDatabase::dispatchOnDatabaseThread_synchronous([opened] { opened.wait(); }, false);
    manager.getConversations_onCompleate(20, [](const std::vector<halyard::VYConversationPtr>&) {});
    return 0;
}
