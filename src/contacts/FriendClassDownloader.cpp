#include "contacts/FriendClassDownloader.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"

namespace lumesca {

FriendClassDownloader::FriendClassDownloader(std::weak_ptr<FriendClassDownloaderDelegate> weakDelegate)
    : delegate(std::move(weakDelegate)) {}

std::shared_ptr<FriendClassDownloader> FriendClassDownloader::initWithDelegate(
    std::weak_ptr<FriendClassDownloaderDelegate> delegate) {
    return std::make_shared<FriendClassDownloader>(std::move(delegate));
}

void FriendClassDownloader::downloadFriends() {
    auto target = delegate;
    HttpConnctionManager::sharedInstance().getJoinedFriendList_failedBolck(
        [target](const nlohmann::json& reply) {
            if (const auto listener = target.lock()) {
                listener->downloadFriendsFinish(isReplySuccess(reply));
            }
        },
        [target](const ApiOperationPtr&, const ApiError&) {
            if (const auto listener = target.lock()) {
                listener->downloadFriendsFinish(false);
            }
        });
}

void FriendClassDownloader::downloadClasses() {
    auto target = delegate;
    HttpConnctionManager::sharedInstance().getJoinedClassroomList_failedBolck(
        [target](const nlohmann::json& reply) {
            if (const auto listener = target.lock()) {
                listener->downloadClassesFinish(isReplySuccess(reply));
            }
        },
        [target](const ApiOperationPtr&, const ApiError&) {
            if (const auto listener = target.lock()) {
                listener->downloadClassesFinish(false);
            }
        });
}

}  // namespace lumesca
