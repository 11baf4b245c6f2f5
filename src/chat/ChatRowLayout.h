#pragma once

#include <string>
#include <string_view>

namespace lumesca {

class ADTChatMessage;

// The reuse identifiers of the chat list's bubbles.
inline constexpr const char* kChatTextCell = "TEXT_CELL";
inline constexpr const char* kChatPictureCell = "PICTURE_CELL";
inline constexpr const char* kChatAudioCell = "AUDIO_CELL";
inline constexpr const char* kChatAnswerCell = "CHAT_AT_CELL";

// The text a text bubble shows: every known emoji code replaced by the picture name the rich-text label
// draws.
std::string chatShownText(std::string_view body);
// The bubble of a message's content type.
const char* chatCellIdentifier(int contentType);
// The height of a message's row in the chat list (its shown text must be set for text rows); 20 more where
// the time line shows.
double chatRowHeight(const ADTChatMessage& message);

}  // namespace lumesca
