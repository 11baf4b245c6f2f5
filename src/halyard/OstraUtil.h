#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "halyard/PhotoInfo.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace halyard {

// The chat kit's helpers for the login hash, its folders, unique file names and picture preparation.
// Safe from any thread: the picture and voice messages name files on the sending thread, on the MQTT
// thread as frames arrive and on the send-file queue, so the name counters are atomic, and every file is
// written under a temporary name and renamed, so a reader never sees half a file.
class OstraUtil {
  public:
    OstraUtil() = delete;

    // MD5hex(password + MD5hex(lower-case salt)), 32 lower-case hexadecimal characters.
    static std::string makePwd_Salt(std::string_view password, std::string_view salt);

    // The user's Documents folder: where the store lies and where voice file names ("upload/...") are
    // relative to; the voice engine's folder is this one.
    static std::filesystem::path documentsFolder();
    // Documents/upload, made when missing.
    static std::filesystem::path generateTmpPath();
    // A name in the upload folder, and a name in Documents.
    static std::filesystem::path getAbsolutePath(std::string_view fileName);
    static std::filesystem::path fullPath(std::string_view fileName);

    // A full path in the upload folder that no other call of this run gives: "%x%x%lx%lx" of the absolute
    // time, a pseudo-random draw, a number unique in the run and the key.
    static std::filesystem::path generateTmpFileName_Key2(std::int64_t key);
    // Stores the bytes in the upload folder under a new unique name ending in the suffix (which carries its
    // own dot) and returns the name; nothing when the file could not be written.
    static std::optional<std::string> filenameSaveData_Suffix(std::span<const std::uint8_t> bytes,
                                                              std::string_view suffix);
    // Stores a received voice file as Documents/"upload/%.0f%d.opus" (milliseconds since 2001, then an
    // 8-bit counter that wraps from 127 to -128) and returns that relative name; nothing when the file could
    // not be written.
    static std::optional<std::string> filenameFromVoiceData(std::span<const std::uint8_t> bytes);
    static std::filesystem::path voicePathFromFileName(std::string_view fileName);
    static std::optional<std::string> voiceDataFromFileName(std::string_view fileName);

    // The picture upright, fitted into the box and stored as a JPEG at full quality in the upload folder;
    // nothing when there is no picture or the file could not be written.
    static std::optional<PhotoInfo> scaleAndSaveImage_Size(const ui::ImagePtr& image, ui::Size box);
    // The picture upright and redrawn at its size fitted into the box.
    static ui::ImagePtr fixOrientation_maxSize(const ui::ImagePtr& image, ui::Size box);

    // The text under the key of a map; "" for anything else.
    static std::string GetDicString_Key(const nlohmann::json& object, std::string_view key);
    // The integer value under the key of a map (numbers, booleans, the leading number of a text); 0 when
    // the object is no map, the value is absent or null, or its integer does not fit 32 bits.
    static std::int32_t GetDicInt_Key(const nlohmann::json& object, std::string_view key);

    // Seconds since 1 January 2001 by the process clock.
    static double absoluteTime();
};

}  // namespace halyard
