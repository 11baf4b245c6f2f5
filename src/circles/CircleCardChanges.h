#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "pushCard", "pushComment" and "pushZan", whichever page asked and whether or not the
// composer or the post page still shows: a post, a comment or a post's praise the server took posts
// kCardsChanged, and the circle lists and the post page that show the post ask for it again (screens follow
// it through BaseViewController::followOwner), so that one sent from a page left before its answer still
// shows. The posts are the server's: nothing is kept here. Main thread only.
namespace CircleCardChanges {

// The user info's "topicId" names the circle given a new post; "cardId" the post commented or praised, and
// "change" says which (kCommentChange, kPraiseChange).
inline constexpr const char* kCardsChanged = "CircleCardsChanged";
inline constexpr const char* kCommentChange = "comment";
inline constexpr const char* kPraiseChange = "praise";
// The `state` of "pushZan" that praises a post (a comment's praise shows only on the post page).
inline constexpr const char* kPostPraise = "1";

void heardPost(const ChangeAnswer& answer);
void heardComment(const ChangeAnswer& answer);
void heardPraise(const ChangeAnswer& answer);

}  // namespace CircleCardChanges
}  // namespace lumesca
