/*
 * Adapts the inherited message detail to homework. The constructor fixes the message kind that
 * detailKind() later returns, and viewDidLoad sets the title once the base has built its screen.
 * didMarkReplied then turns the sender of the shown detail into the partner of a newly made chat
 * screen.
 */
#include "homework/PHomeworkDetailViewController.h"

#include "chat/ChatScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "screens/IMServerManagerInterface.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(PHomeworkDetailViewController)

PHomeworkDetailViewController::PHomeworkDetailViewController()
    : ReceivedMessageDetailViewController(Loading::FirstAppearance),
      smsMessageTypeStr(MessageKinds::kHomework) {}

PHomeworkDetailViewController::~PHomeworkDetailViewController() = default;

void PHomeworkDetailViewController::viewDidLoad() {
    ReceivedMessageDetailViewController::viewDidLoad();
    setTitle("作业详情");
}

void PHomeworkDetailViewController::didMarkReplied() {
    const auto& detail = shownDetail();
    // Users are addressed in chat as "1034_" and their user id.
    const std::string chatId = "1034_" + detail.sendUserId;
    // The manager may be null. The conversation is then not created here, but the chat screen
    // below still opens.
    if (auto* chat = IMServerManagerInterface::sharedInstance()) {
        chat->createCoversation_withChatType(chatId, 0);
    }
    auto message = std::make_shared<ADTChatMessage>();
    // Both ids name the same partner: a sender with user id "77" gives "1034_77" twice.
    message->m_chatId = chatId;
    message->m_oppositeChaterId = chatId;
    message->m_strOppositeSideName = detail.sendName;
    const auto navigation = navigationController();
    const auto chatScreen = ui::ClassRegistry::shared().createController("ChatMainViewController");
    if (navigation && chatScreen) {
        // The screen is made by class name, so its entry interface has to be found by a cast. A
        // screen without it is still pushed, only without the message.
        if (auto* entry = dynamic_cast<ChatScreenEntry*>(chatScreen.get())) {
            entry->initWithMsg(message);
        }
        navigation->pushViewController(chatScreen, true);
    }
    // Stands outside the check above, so the use is counted even when no chat screen could be
    // pushed.
    SqliteDataManager::sharedInstance().updateUserOperation(kChatOperation);
}

}  // namespace lumesca
