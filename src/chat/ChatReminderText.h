#pragma once

#include <string>

namespace lumesca {

// The alert text of a reminder of a chat message received in the background: the localisation table's
// entry for the kind of message and chat, with "%1$@", "%2$@" and "%3$@" replaced by the sender's name, the
// group's name and the text as plain text (a name holding "%@" stays as it is). Empty for kinds that are not
// reminded of (anything but text, voice and pictures).
std::string chatReminderText(int contentType, int chatType, const std::string& senderName,
                             const std::string& groupName, const std::string& text);

}  // namespace lumesca
