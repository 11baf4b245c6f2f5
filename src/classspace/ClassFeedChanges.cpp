#include "classspace/ClassFeedChanges.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "classspace/CSDynamicItem.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

LUMESCA_CHANGE_OWNER(classFeedDeletion, "delDynamics",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardDeletion(answer); })
// (post id, praised, class id)
LUMESCA_CHANGE_OWNER(classFeedPraise, "praisedynamicnew",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardChange(answer, 2); })
// (post or comment id, class id, user id, type, ...)
LUMESCA_CHANGE_OWNER(classFeedMessage, "senddynamicmsg",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardChange(answer, 1); })

// (class id), with the picture as its file
LUMESCA_CHANGE_OWNER(classFeedHeaderPicture, "changebackground",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardHeaderPicture(answer); })

ClassFeedChanges& ClassFeedChanges::shared() {
    static ClassFeedChanges changes;
    return changes;
}

bool ClassFeedChanges::isPostDeleted(const std::string& postId) const {
    return posts_.get().count(postId) != 0;
}

void ClassFeedChanges::leaveOut(std::vector<std::shared_ptr<CSDynamicItem>>& posts) const {
    std::erase_if(posts, [this](const std::shared_ptr<CSDynamicItem>& post) {
        return post && isPostDeleted(post->strId);
    });
    for (const auto& post : posts) {
        for (const auto& commentId : comments_.get()) {
            if (post) {
                post->removeComment(commentId);
            }
        }
    }
}

void ClassFeedChanges::heardDeletion(const ChangeAnswer& answer) {
    const std::string id = answer.text(0);
    const std::string type = answer.text(1);
    // The post page, the one sender, reads the reply whole: only a code saying refused leaves it undone.
    if (!answer.isUnrefusedReply() || id.empty() || (type != kPostType && type != kCommentType)) {
        return;  // refused or failed: nothing was deleted
    }
    auto& deleted = type == kPostType ? posts_ : comments_;
    auto ids = deleted.get();
    ids.insert(id);
    deleted.set(std::move(ids));
    os::NotificationCenter::defaultCenter().post(type == kPostType ? kPostDeleted : kCommentDeleted,
                                                 {{"id", id}});
}

void ClassFeedChanges::heardChange(const ChangeAnswer& answer, std::size_t classArgument) {
    // The post page takes its praise and comment replies whole, the feed and the composers by their code:
    // a reply no code refuses may have changed the feed, and the lists only ask again.
    if (answer.isUnrefusedReply()) {
        os::NotificationCenter::defaultCenter().post(kFeedChanged,
                                                     {{"classId", answer.text(classArgument)}});
    }
}

void ClassFeedChanges::heardHeaderPicture(const ChangeAnswer& answer) {
    const std::string classId = answer.text(0);
    // The picture's change is answered without a code: taken unless a code says refused.
    if (answer.isUnrefusedReply() && !classId.empty()) {
        os::NotificationCenter::defaultCenter().post(kHeaderPictureChanged, {{"classId", classId}});
    }
}

}  // namespace lumesca
