#pragma once

#include <memory>
#include <vector>

#include "platform/os/NotificationCenter.h"

namespace av {
class VideoPlayer;
}

namespace lumesca {

// Logs what the video player layer tells: load state, finish, prepared, playback state. It listens to
// every player (any sender) from its creation until it is released, and changes nothing.
class IJKNotificationTool {
  public:
    IJKNotificationTool();
    IJKNotificationTool(const IJKNotificationTool&) = delete;
    IJKNotificationTool& operator=(const IJKNotificationTool&) = delete;

    // The player whose states the load and playback handlers read (not retained).
    void setPlayer(std::weak_ptr<av::VideoPlayer> player) { player_ = std::move(player); }
    std::shared_ptr<av::VideoPlayer> player() const { return player_.lock(); }

    void loadStateDidChange(const os::Notification& notification);
    void moviePlayBackDidFinish(const os::Notification& notification);
    void mediaIsPreparedToPlayDidChange(const os::Notification& notification);
    void moviePlayBackStateDidChange(const os::Notification& notification);

  private:
    std::weak_ptr<av::VideoPlayer> player_;
    std::vector<os::ObserverToken> observers_;
};

}  // namespace lumesca
