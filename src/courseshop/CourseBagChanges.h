#pragma once

namespace lumesca {

struct ChangeAnswer;

// Hears every answer of "deleteNobuy", the one command that adds courses to the bag and removes them from
// the cart, whichever page asked and whether or not it still shows: a change the server took posts
// `KX_COURSE_UPDATE` ("the bag changed"), on which every screen that shows the courses reloads. A cart
// left before its removal's answer would otherwise leave the course page and the package lists showing
// the course in the bag. The bag's contents are the server's: nothing is kept here.
namespace CourseBagChanges {

void heard(const ChangeAnswer& answer);

}  // namespace CourseBagChanges
}  // namespace lumesca
