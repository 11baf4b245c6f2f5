#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classspace/CSCommentItem.h"
#include "classspace/CSReplyItem.h"

namespace lumesca {

struct CSDynamicItem;

// What the server has taken from the feed's comment bar, kept on its post until a page of the feed carries
// it: the reload after a comment may be lost, or answered from before the comment, and neither may take the
// comment off the screen, or the person writes it again. Main thread only.
class ClassFeedTakenComments {
  public:
    void tookComment(std::string postId, CSCommentItem comment);
    void tookReply(std::string postId, CSReplyItem reply);

    // Adds to the posts shown whatever taken is missing from them. Answers whether any post changed; those
    // are given to `changed`.
    bool showIn(const std::vector<std::shared_ptr<CSDynamicItem>>& posts,
                std::vector<const CSDynamicItem*>* changed = nullptr);
    // A page as the server sent it: what it carries is the server's to show from now on; what it lacks is
    // added to it.
    void keepIn(const std::vector<std::shared_ptr<CSDynamicItem>>& page);

    // The comment onto `post` unless it holds it already (by the server's id, else by writer and text);
    // whether it was added.
    static bool showComment(CSDynamicItem& post, CSCommentItem comment);

  private:
    struct Taken {
        std::string postId;
        std::optional<CSCommentItem> comment;
        std::optional<CSReplyItem> reply;
    };
    // Whether `post` holds it already; nothing when the comment a reply answers is not on the post.
    static std::optional<bool> carries(const CSDynamicItem& post, const Taken& taken);
    static void addTo(CSDynamicItem& post, const Taken& taken);

    std::vector<Taken> taken_;
};

}  // namespace lumesca
