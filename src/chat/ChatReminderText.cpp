/*
 * Builds a reminder in two steps: the content type and chat type pick a localisation key, then the
 * entry's placeholders are filled by a single pass over the template. Unsupported content types
 * return empty before any lookup.
 */
#include "chat/ChatReminderText.h"

#include <array>
#include <string_view>
#include <utility>

#include "foundation/ADTChatMessage.h"
#include "platform/os/Bundle.h"

namespace lumesca {
namespace {

// Replaces each placeholder once, left to right over the template only, so a value that itself holds a
// placeholder is never expanded again.
std::string chatReminderFill(const std::string& format,
                             const std::array<std::pair<std::string_view, std::string_view>, 3>& values) {
    std::string filled;
    std::size_t position = 0;
    while (position < format.size()) {
        bool replaced = false;
        for (const auto& [placeholder, value] : values) {
            // An empty placeholder would match everywhere without advancing, and the loop would
            // never end, so it is skipped. Near the end of the template compare() looks only at
            // what is left, so a cut-off "%1" is copied as text.
            if (!placeholder.empty() && format.compare(position, placeholder.size(), placeholder) == 0) {
                filled += value;
                position += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // Copying byte by byte keeps UTF-8 intact, as the ASCII placeholders cannot match
            // inside a longer character.
            filled += format[position++];
        }
    }
    return filled;
}

}  // namespace

std::string chatReminderText(int contentType, int chatType, const std::string& senderName,
                             const std::string& groupName, const std::string& text) {
    const bool group = chatType != 0;
    const char* key = nullptr;
    switch (contentType) {
        case ChatContentType::Text: key = group ? "GROUP_MESSAGE_TEXT" : "MESSAGE_TEXT"; break;
        case ChatContentType::Audio: key = group ? "GROUP_MESSAGE_VOICE" : "MESSAGE_VOICE"; break;
        case ChatContentType::Picture: key = group ? "GROUP_MESSAGE_IMAGE" : "MESSAGE_IMAGE"; break;
        default: return {};
    }
    const std::string format = os::Bundle::main().localizedStringForKey(key, "");
    if (group) {
        return chatReminderFill(format, {{{"%1$@", senderName}, {"%2$@", groupName}, {"%3$@", text}}});
    }
    // Without a group name the text moves up to "%2$@", so one-to-one entries number their
    // placeholders differently from group entries. The empty pair only fills the array's third
    // place.
    return chatReminderFill(format, {{{"%1$@", senderName}, {"%2$@", text}, {"", ""}}});
}

}  // namespace lumesca
