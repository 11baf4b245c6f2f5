#pragma once

#include <memory>
#include <string>

#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"

namespace ui {
class Label;
}

namespace lumesca {

class ADTChatMessage;

// The banner that slides in at the top of the key window to announce a chat message: an unread mark, the
// chat's name and its unread count. One shared instance for the process. Main thread only.
class TheLastUnreadedMsgImageVIew : public ui::Button {
  public:
    static constexpr double kHideAfterSeconds = 3;

    static const std::shared_ptr<TheLastUnreadedMsgImageVIew>& sharedInstance();
    using ui::Button::Button;
    void init() override;

    // Fills the labels for the message's chat and hides the banner 3 s from now (a later fill restarts the 3 s).
    void refreshWith(const ADTChatMessage& message);
    void removeSelf();
    void remove();
    // Back above the top edge, visible.
    void resetToStart();

    const std::shared_ptr<ui::Label>& m_tipLab() const { return tipLab_; }
    const std::shared_ptr<ui::Label>& m_numLab() const { return numLab_; }

  private:
    std::shared_ptr<ui::Label> tipLab_;
    std::shared_ptr<ui::Label> numLab_;
    os::TaskId pendingHide_ = 0;
};

// Shows and hides the new-message banner; remembers the chat it last showed.
class NewMessageReceivedUtil {
  public:
    NewMessageReceivedUtil() = delete;
    static void showNewMessage(const ADTChatMessage& message);
    // Puts the banner back above the top edge when it shows this chat.
    static void hiddenMessage(const std::string& chatId);
    static bool isShowingOnStatusBar();
    static void removePreviousHeadView();
    // Forgets the last shown chat (tests).
    static void resetForTesting();
};

}  // namespace lumesca
