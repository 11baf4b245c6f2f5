#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

class EmojiTable;

// Which picture-emoji codes are known, and the form the rich-text label draws for each.
class EmojiShifterUtil {
  public:
    EmojiShifterUtil() = delete;

    // The topic emoji table's image name for the code; else that of the ten festival pictures
    // ("[#节日好]" gives "[57]" ... "[#谢谢]" gives "[66]"); else nothing.
    static std::optional<std::string> getOrginal(std::string_view code);

    // The ten festival pictures (the picture emoticon table), in their fixed order.
    static const EmojiTable& pictureEmoticonTable();

    // The text without object-replacement characters (U+FFFC, where attachments sat).
    static std::string getStringAfterDeleteOBJECT_REPLACEMENT_CHAR(std::string_view text);
};

}  // namespace lumesca
