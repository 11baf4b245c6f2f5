#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "adddiscuss" and "adddiscusscomment", whichever page asked and whether or not that
// composer or comment page still shows: a discussion or comment the server took posts kDiscussionsChanged,
// and the class's discussion list and discussion details follow it, so that one sent from a page left before
// its answer still shows. The discussions are the server's: nothing is kept here.
namespace ClassDiscussionChanges {

// The user info's "classId" names the class whose discussions changed.
inline constexpr const char* kDiscussionsChanged = "ClassDiscussionsChanged";

void heard(const ChangeAnswer& answer);

}  // namespace ClassDiscussionChanges
}  // namespace lumesca
