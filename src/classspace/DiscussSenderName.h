#pragma once

#include <string>

namespace lumesca {

// The name a discussion or comment goes out under: the user's own row of the contact table (chat id
// "1034_<user id>"), else the login name, so a request never carries a missing name.
std::string discussSenderName();

}  // namespace lumesca
