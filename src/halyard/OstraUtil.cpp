/*
 * Gathers the password hash, the folder paths, the unique file names, the saving of files and
 * pictures, and lenient JSON lookups. The only state is the name counters and the two seeded draws
 * below, each atomic or under a lock. A saved picture runs through fitting, JPEG encoding and
 * filenameSaveData_Suffix(), which gives back a bare name inside the upload folder; a saved voice
 * file gives back a name that already starts with "upload/".
 */
#include "halyard/OstraUtil.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "halyard/IMImageHelpers.h"
#include "halyard/IMLog.h"
#include "halyard/MD5HexString.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KeyValueCoercion.h"
#include "platform/os/Sandbox.h"

namespace halyard {
namespace {

// 31 years with 8 leap days are 11323 days, times 86400 seconds.
constexpr double kOstraSecondsFrom1970To2001 = 978307200.0;

// rand_r on a seed set once from the clock; the draw and the seed change together under the lock.
class OstraSeededDraw {
  public:
    unsigned draw() {
        std::lock_guard lock(mutex_);
        // Zero stands for "not seeded yet", so a seed that comes back to 0 is taken from the clock
        // again.
        if (seed_ == 0) {
            // Whole seconds: two draws first used within the same second start alike and give the
            // same sequence, so names must not rest on them alone.
            seed_ = static_cast<unsigned>(static_cast<std::uint32_t>(OstraUtil::absoluteTime()));
        }
        return static_cast<unsigned>(rand_r(&seed_));
    }

  private:
    std::mutex mutex_;  // guards seed_
    unsigned seed_ = 0;
};

OstraSeededDraw& ostraPathDraw() {
    static OstraSeededDraw draw;
    return draw;
}

OstraSeededDraw& ostraNameDraw() {
    static OstraSeededDraw draw;
    return draw;
}

// Stands in for the object identities of the name formats: a number no other name of this run has.
std::uint64_t ostraNextUniqueNumber() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::int8_t ostraNextVoiceCounter() {
    static std::atomic<std::int8_t> counter{0};
    return counter.fetch_add(1);  // wraps from 127 to -128
}

// The four parts are joined in hexadecimal without padding or separators: 255, 16, 1 and 2 give
// "ff1012".
std::string ostraUniqueName(OstraSeededDraw& draw, std::uint64_t last) {
    const auto seconds = static_cast<std::uint32_t>(static_cast<std::int32_t>(OstraUtil::absoluteTime()));
    return fmt::format("{:x}{:x}{:x}{:x}", seconds, draw.draw(), ostraNextUniqueNumber(), last);
}

bool ostraWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (!os::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        IMLog("Could not write {} bytes to {}", bytes.size(), path.filename().string());
        return false;
    }
    return true;
}

}  // namespace

std::string OstraUtil::makePwd_Salt(std::string_view password, std::string_view salt) {
    std::string lowerSalt(salt);
    // Only the salt is lowered; the password keeps its case. The unsigned char parameter keeps
    // bytes above 127 within what tolower accepts.
    std::transform(lowerSalt.begin(), lowerSalt.end(), lowerSalt.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    std::string joined(password);
    joined += MD5HexString(lowerSalt);
    return MD5HexString(joined);
}

double OstraUtil::absoluteTime() { return os::now() - kOstraSecondsFrom1970To2001; }

std::filesystem::path OstraUtil::documentsFolder() { return os::Sandbox::documents(); }

// The folder is made on each call, so callers can write right away. A failure here is not
// reported; it shows when the write itself fails.
std::filesystem::path OstraUtil::generateTmpPath() {
    std::filesystem::path folder = documentsFolder() / "upload";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// For the bare names of filenameSaveData_Suffix(). Names that start with "upload/" belong to
// voicePathFromFileName(), or the folder would appear twice.
std::filesystem::path OstraUtil::getAbsolutePath(std::string_view fileName) {
    return generateTmpPath() / std::filesystem::path(fileName);
}

std::filesystem::path OstraUtil::fullPath(std::string_view fileName) {
    return documentsFolder() / std::filesystem::path(fileName);
}

// Only builds the path; no file is created. A negative key is written as its unsigned 64-bit
// value, so -1 ends the name in sixteen f's.
std::filesystem::path OstraUtil::generateTmpFileName_Key2(std::int64_t key) {
    return generateTmpPath() / ostraUniqueName(ostraPathDraw(), static_cast<std::uint64_t>(key));
}

std::optional<std::string> OstraUtil::filenameSaveData_Suffix(std::span<const std::uint8_t> bytes,
                                                              std::string_view suffix) {
    // Takes two unique numbers, one passed as the last part and one drawn inside.
    std::string name = ostraUniqueName(ostraNameDraw(), ostraNextUniqueNumber());
    name += suffix;
    if (!ostraWrite(generateTmpPath() / name, bytes)) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> OstraUtil::filenameFromVoiceData(std::span<const std::uint8_t> bytes) {
    // Called for its side effect, as voicePathFromFileName() does not make the folder.
    generateTmpPath();
    // The counter tells files of the same millisecond apart: 700000000000 ms with counter -128
    // gives "upload/700000000000-128.opus".
    std::string name = fmt::format("upload/{:.0f}{}.opus", absoluteTime() * 1000.0, int{ostraNextVoiceCounter()});
    if (!ostraWrite(voicePathFromFileName(name), bytes)) {
        return std::nullopt;
    }
    return name;
}

std::filesystem::path OstraUtil::voicePathFromFileName(std::string_view fileName) {
    return documentsFolder() / std::filesystem::path(fileName);
}

std::optional<std::string> OstraUtil::voiceDataFromFileName(std::string_view fileName) {
    return os::readFile(voicePathFromFileName(fileName));
}

ui::ImagePtr OstraUtil::fixOrientation_maxSize(const ui::ImagePtr& image, ui::Size box) {
    if (!image) {
        return nullptr;
    }
    // size() is already the upright size; the redraw turns the pixels to match it.
    const ui::Size upright = image->size();
    const ui::Size fitted = IMFitSizeToMax(upright.width, upright.height, box.width, box.height);
    return IMScaleImageToSize(image, fitted.width, fitted.height);
}

std::optional<PhotoInfo> OstraUtil::scaleAndSaveImage_Size(const ui::ImagePtr& image, ui::Size box) {
    const ui::ImagePtr picture = fixOrientation_maxSize(image, box);
    if (!picture || !picture->hasBitmap()) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> jpeg = img::encodeJpeg(*picture->bitmap(), 1.0);
    if (!jpeg) {
        return std::nullopt;
    }
    std::optional<std::string> name = filenameSaveData_Suffix(*jpeg, ".jpg");
    if (!name) {
        return std::nullopt;
    }
    // Width and height are those of the fitted picture, not of the one passed in, and size is the
    // JPEG's byte count.
    PhotoInfo info;
    info.filename = *name;
    info.localPath = getAbsolutePath(*name).string();
    info.size = static_cast<std::int64_t>(jpeg->size());
    info.width = static_cast<float>(picture->size().width);
    info.height = static_cast<float>(picture->size().height);
    return info;
}

// Nothing is converted: a number 5 under the key gives "", not "5".
std::string OstraUtil::GetDicString_Key(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return {};
    }
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : std::string();
}

std::int32_t OstraUtil::GetDicInt_Key(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return 0;
    }
    const auto value = object.find(key);
    if (value == object.end()) {
        return 0;
    }
    // Cut to 32 bits, a number beyond them would read as another one: a user id as somebody else's.
    const auto number = os::integerFromValue(*value, os::NumberInText::Leading);
    // 4294967297 would be cut to 1, so it gives 0 instead. Callers cannot tell that, or an absent
    // key, from a stored 0.
    return number && std::in_range<std::int32_t>(*number) ? static_cast<std::int32_t>(*number) : 0;
}

}  // namespace halyard
