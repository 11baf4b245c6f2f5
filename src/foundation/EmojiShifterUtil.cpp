/*
 * Resolves an emoji code to an image name by asking two tables in turn: the topic table from the
 * shared InputContentInChatViewManger, then the fixed one built here. EmojiCodeText asks
 * getOrginal about the codes it finds and leaves a code as written when the answer is nothing.
 */
#include "foundation/EmojiShifterUtil.h"

#include "foundation/EmojiTable.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringReplace.h"

namespace lumesca {
namespace {

constexpr std::string_view kObjectReplacementCharacter = "\xEF\xBF\xBC";

}  // namespace

const EmojiTable& EmojiShifterUtil::pictureEmoticonTable() {
    static const EmojiTable table({
        {"[#节日好]", "[57]"},
        {"[#快乐0]", "[58]"},
        {"[#快乐1]", "[59]"},
        {"[#快乐2]", "[60]"},
        {"[#快乐男]", "[61]"},
        {"[#快乐女]", "[62]"},
        {"[#爱你]", "[63]"},
        {"[#辛苦0]", "[64]"},
        {"[#辛苦1]", "[65]"},
        {"[#谢谢]", "[66]"},
    });
    return table;
}

std::optional<std::string> EmojiShifterUtil::getOrginal(std::string_view code) {
    // The topic table may be absent. When both tables list a code, the topic table's name wins
    // because it is asked first.
    if (const auto topic = InputContentInChatViewManger::sharedInstance().Global_TopicEmoji()) {
        if (const auto imageName = topic->imageNameFor(code)) {
            return std::string(*imageName);
        }
    }
    if (const auto imageName = pictureEmoticonTable().imageNameFor(code)) {
        // imageNameFor gives a view into the table; the copy lets the result stand on its own.
        return std::string(*imageName);
    }
    return std::nullopt;
}

std::string EmojiShifterUtil::getStringAfterDeleteOBJECT_REPLACEMENT_CHAR(std::string_view text) {
    // Whole characters are kept: only the replacement character goes, emoji outside the basic plane stay.
    std::string result(text);
    StringReplace::replaceEverywhere(result, kObjectReplacementCharacter, "");
    return result;
}

}  // namespace lumesca
