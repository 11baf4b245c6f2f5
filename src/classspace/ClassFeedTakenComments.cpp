/*
 * Keeps comments and replies in one list, in the order they were taken, and lays them over feed
 * posts, which it edits in place. showIn adds the entries a post lacks and leaves the list as it
 * is; keepIn drops the entries a server page carries and then puts the rest on that page. A check
 * by carries comes before each addition, so showing the same posts again adds nothing twice.
 * showComment uses the same check and addition for one comment without touching the list.
 */
#include "classspace/ClassFeedTakenComments.h"

#include <algorithm>

#include "classspace/CSDynamicItem.h"

namespace lumesca {
namespace {

// The same comment: by the id the server gave it, else, when either has none, by writer and text.
bool classFeedSameComment(const std::string& idA, const std::string& userA, const std::string& textA,
                          const std::string& idB, const std::string& userB, const std::string& textB) {
    // Ids decide only when both sides have one: "7" and "8" are two comments even with equal text,
    // while "7" against an empty id is settled by writer and text.
    if (!idA.empty() && !idB.empty()) {
        return idA == idB;
    }
    return userA == userB && textA == textB;
}

}  // namespace

void ClassFeedTakenComments::tookComment(std::string postId, CSCommentItem comment) {
    taken_.push_back({std::move(postId), std::move(comment), std::nullopt});
}

void ClassFeedTakenComments::tookReply(std::string postId, CSReplyItem reply) {
    taken_.push_back({std::move(postId), std::nullopt, std::move(reply)});
}

// The callers read the empty answer differently: showIn takes it as held, since there is no
// comment to hang the reply on, and keepIn as not carried, so the reply stays in the list for a
// later page.
std::optional<bool> ClassFeedTakenComments::carries(const CSDynamicItem& post, const Taken& taken) {
    const auto& comments = post.arrCommentList;
    if (taken.comment) {
        const auto& mine = *taken.comment;
        return std::ranges::any_of(comments, [&mine](const CSCommentItem& shown) {
            return classFeedSameComment(shown.strCommentId, shown.strUserId, shown.strContent, mine.strCommentId,
                                        mine.strUserId, mine.strContent);
        });
    }
    // Each Taken is built with exactly one of comment and reply set, so without a comment the
    // reply can be dereferenced.
    const auto& mine = *taken.reply;
    const auto answered = std::ranges::find(comments, mine.strOCommentId, &CSCommentItem::strCommentId);
    if (answered == comments.end()) {
        return std::nullopt;
    }
    return std::ranges::any_of(answered->arrOCommentList, [&mine](const CSReplyItem& shown) {
        return classFeedSameComment(shown.strReplyId, shown.strReplyUserId, shown.strReplyContent, mine.strReplyId,
                                    mine.strReplyUserId, mine.strReplyContent);
    });
}

void ClassFeedTakenComments::addTo(CSDynamicItem& post, const Taken& taken) {
    // A reply goes under the comment it answers and leaves the post's comment counts alone.
    if (taken.reply) {
        const auto answered =
            std::ranges::find(post.arrCommentList, taken.reply->strOCommentId, &CSCommentItem::strCommentId);
        if (answered != post.arrCommentList.end()) {
            answered->arrOCommentList.push_back(*taken.reply);
        }
        return;
    }
    post.arrCommentList.push_back(*taken.comment);
    ++post.iCommentNum;
    // As the post page does: the new comment shows in the row while the row shows every comment it holds.
    const auto held = static_cast<std::int64_t>(post.arrCommentList.size());
    if (held <= CSDynamicItem::kInlineCommentLimit) {
        post.iShowCommentNum = held;
    }
}

bool ClassFeedTakenComments::showComment(CSDynamicItem& post, CSCommentItem comment) {
    const Taken taken{post.strId, std::move(comment), std::nullopt};
    if (carries(post, taken).value_or(true)) {
        return false;
    }
    addTo(post, taken);
    return true;
}

bool ClassFeedTakenComments::showIn(const std::vector<std::shared_ptr<CSDynamicItem>>& posts,
                                    std::vector<const CSDynamicItem*>* changed) {
    bool any = false;
    // Entries run in the order taken, so a comment put back here is already on the post when a
    // later reply to it looks for it. A post that gains two entries is listed twice in `changed`.
    for (const auto& taken : taken_) {
        for (const auto& post : posts) {
            if (!post || post->strId != taken.postId || carries(*post, taken).value_or(true)) {
                continue;
            }
            addTo(*post, taken);
            any = true;
            if (changed) {
                changed->push_back(post.get());
            }
        }
    }
    return any;
}

void ClassFeedTakenComments::keepIn(const std::vector<std::shared_ptr<CSDynamicItem>>& page) {
    // This has to come before showIn: once the kept entries were added to the page, they would
    // look as if the server had sent them and would be dropped.
    std::erase_if(taken_, [&page](const Taken& taken) {
        return std::ranges::any_of(page, [&taken](const std::shared_ptr<CSDynamicItem>& post) {
            return post && post->strId == taken.postId && carries(*post, taken).value_or(false);
        });
    });
    showIn(page);
}

}  // namespace lumesca
