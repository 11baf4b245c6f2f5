#include "classspace/ClassFeedChanges.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassFeedTakenComments.h"
#include "classspace/ClassSpaceOwnComment.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

LUMESCA_CHANGE_OWNER(classFeedDeletion, "delDynamics",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardDeletion(answer); })
// (post id, praised, class id)
LUMESCA_CHANGE_OWNER(classFeedPraise, "praisedynamicnew",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardPraise(answer); })
// (post or comment id, class id, user id, type, role, content, ...)
LUMESCA_CHANGE_OWNER(classFeedMessage, "senddynamicmsg",
                     [](const ChangeAnswer& answer) { ClassFeedChanges::shared().heardMessage(answer); })

namespace {

// The `type` of "senddynamicmsg" that comments on a post, and the praise state of "praisedynamicnew".
constexpr const char* kClassFeedCommentType = "4";
constexpr const char* kClassFeedPraiseState = "0";

}  // namespace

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

void ClassFeedChanges::heardPraise(const ChangeAnswer& answer) {
    heardChange(answer, 2);
    const std::string postId = answer.text(0);
    if (answer.isUnrefusedReply() && !postId.empty()) {
        os::NotificationCenter::defaultCenter().post(
            kPostPraised, {{"id", postId},
                           {"praised", answer.text(1) == kClassFeedPraiseState},
                           {"name", answer.reply->value("username", std::string())}});
    }
}

void ClassFeedChanges::heardMessage(const ChangeAnswer& answer) {
    heardChange(answer, 1);
    const std::string postId = answer.text(0);
    if (answer.isUnrefusedReply() && answer.text(3) == kClassFeedCommentType && !postId.empty()) {
        os::NotificationCenter::defaultCenter().post(
            kCommentTaken, {{"postId", postId}, {"text", answer.text(5)}, {"reply", *answer.reply}});
    }
}

void ClassFeedChanges::takePraise(CSDynamicItem& post, bool praised, const std::string& name) {
    if (post.isPraised() == praised) {
        return;
    }
    const std::string me = LoginUserUtil::userId();
    if (praised) {
        post.iIsPraised = 0;
        ++post.iPraisedNum;
        CSPraisedItem praiser;
        praiser.strUserId = me;
        praiser.strUserName = !name.empty() ? name : LoginUserUtil::nameOfCurrentLoginer().value_or("");
        post.arrPraisedList.push_back(std::move(praiser));
        return;
    }
    post.iIsPraised = CSDynamicItem::kNotPraised;
    post.iPraisedNum = std::max<std::int64_t>(0, post.iPraisedNum - 1);
    const auto mine = std::ranges::find(post.arrPraisedList, me, &CSPraisedItem::strUserId);
    if (mine != post.arrPraisedList.end()) {
        post.arrPraisedList.erase(mine);
    }
}

bool ClassFeedChanges::takeComment(CSDynamicItem& post, const nlohmann::json& comment) {
    return ClassFeedTakenComments::showComment(
        post, classSpaceOwnComment(comment.value("text", std::string()),
                                   comment.value("reply", nlohmann::json::object())));
}

void ClassFeedChanges::heardHeaderPicture(const ChangeAnswer& answer) {
    const std::string classId = answer.text(0);
    // The picture's change is answered without a code: taken unless a code says refused.
    if (answer.isUnrefusedReply() && !classId.empty()) {
        os::NotificationCenter::defaultCenter().post(kHeaderPictureChanged, {{"classId", classId}});
    }
}

}  // namespace lumesca
