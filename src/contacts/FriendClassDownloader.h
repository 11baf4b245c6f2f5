#pragma once

#include <memory>

namespace lumesca {

// Told when a fetch of FriendClassDownloader ends; the flag is true on success.
class FriendClassDownloaderDelegate {
  public:
    virtual ~FriendClassDownloaderDelegate() = default;
    virtual void downloadFriendsFinish(bool success) = 0;
    virtual void downloadClassesFinish(bool success) = 0;
};

// Fetches the user's joined friends and joined classes. Nothing keeps the lists yet; the delegate hears
// whether each fetch succeeded. Main thread only.
class FriendClassDownloader {
  public:
    explicit FriendClassDownloader(std::weak_ptr<FriendClassDownloaderDelegate> delegate);
    static std::shared_ptr<FriendClassDownloader> initWithDelegate(std::weak_ptr<FriendClassDownloaderDelegate> delegate);

    void downloadFriends();
    void downloadClasses();

    std::weak_ptr<FriendClassDownloaderDelegate> delegate;
};

}  // namespace lumesca
