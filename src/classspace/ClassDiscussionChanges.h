#pragma once

#include <cstddef>

namespace lumesca {

struct ADTDiscussMsg;
struct ChangeAnswer;

// Hears every answer of the class discussions' changes, whichever page asked and whether or not that page
// still shows, and announces each change the server took, so that the discussion lists and details follow
// even when the page that sent it was left before its answer:
// - a discussion or comment ("adddiscuss", "adddiscusscomment", a voice discussion's "adddiscussfile") posts
//   kDiscussionsChanged, and the class's lists and details ask the host again;
// - a praise or its withdrawal ("praisediscuss") posts kDiscussionPraised, and every page holding that
//   discussion takes the praise onto its record (`takePraise`);
// - a deletion ("deletediscuss") posts kDiscussionDeleted, and every list drops that discussion.
// The discussions are the server's: nothing is kept here.
namespace ClassDiscussionChanges {

// The user info's "classId" names the class whose discussions changed.
inline constexpr const char* kDiscussionsChanged = "ClassDiscussionsChanged";
// The user info's "discussionId" names the discussion; "praised" says whether it is praised now.
inline constexpr const char* kDiscussionPraised = "ClassDiscussionPraised";
// The user info's "discussionId" names the discussion the server deleted.
inline constexpr const char* kDiscussionDeleted = "ClassDiscussionDeleted";

// The type "praisediscuss" sends to praise; any other takes the praise back.
inline constexpr const char* kPraiseType = "0";

// `classArgument`: where the command's arguments name the class.
void heardAddition(const ChangeAnswer& answer, std::size_t classArgument);
void heardPraise(const ChangeAnswer& answer);
void heardDeletion(const ChangeAnswer& answer);

// The record holds the praise state the server took: praised or not, the count following once. A second
// answer of the same state (a press sent again before the first was answered, or a record two pages share)
// changes nothing.
void takePraise(ADTDiscussMsg& message, bool praised);

}  // namespace ClassDiscussionChanges
}  // namespace lumesca
