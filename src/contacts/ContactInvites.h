#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "inviteMsg", whichever screen asked (the contacts tab's row or a contact's detail) and
// whether or not it still shows: an invitation the server took posts kContactInvited, and the contacts tab
// refreshes the local contact tables from it, so that one sent from a detail left before its answer is
// reflected there too. Whom the server invited is the server's: nothing is kept here.
namespace ContactInvites {

// The user info's "contactId" names the person invited by the user id the server was asked for (a contact
// record's id without its app code).
inline constexpr const char* kContactInvited = "ContactInvited";

void heard(const ChangeAnswer& answer);

}  // namespace ContactInvites
}  // namespace lumesca
