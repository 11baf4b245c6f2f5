#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of the commands that change the teacher's messages on the server ("sendMessage" and
// "sendOfficeMessage" from the composers, "deleteMessage" from the month lists, "cancleSend" from a timed
// message's row), whichever page asked and
// whether or not it still shows, and announces each change the server took, so that every open list of
// messages follows: a composer left before its send's answer (or during its uploads) would otherwise leave
// the list beneath it without the message, and a list opened anew while a deletion was out would keep
// showing the deleted message. What the lists show is the server's: nothing is kept here. Main thread only.
namespace HomeSchoolMessageChanges {

// Posted once the server took a message; the user info's "smsMessageType" names its kind.
inline constexpr const char* kMessageSent = "HomeSchoolMessageSent";
// Posted once the server deleted a message; the user info's "id" names it.
inline constexpr const char* kMessageDeleted = "HomeSchoolMessageDeleted";
// Posted once the server answered a timed send's cancellation, whatever it said (the lists do not read it:
// they ask again and show what became of the message); the user info's "id" names the message.
inline constexpr const char* kTimedSendCancelAnswered = "HomeSchoolTimedSendCancelAnswered";

void heardSend(const ChangeAnswer& answer);
void heardDeletion(const ChangeAnswer& answer);
// Whether a "deleteMessage" reply says the server deleted the message: "ret" 0 and nothing else, as the month
// lists read it; the lists' tip and the announcement go by this one test.
bool deletionTaken(const nlohmann::json& reply);
void heardTimedSendCancel(const ChangeAnswer& answer);

}  // namespace HomeSchoolMessageChanges
}  // namespace lumesca
