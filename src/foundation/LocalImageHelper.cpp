/*
 * Keeps the logged-in user's pictures and recordings in one folder, reads pictures back as
 * thumbnails, and turns file and disk sizes into text. Stored paths start from getStoredFilePath,
 * which asks for the user id at each call. createUploadFileInDocument has to run before anything
 * is saved, since the saving methods do not make the folder. A picture is saved by claiming an
 * empty file under a time name, encoding the bitmap, then writing the JPEG over the claimed file.
 * Reading goes the other way: decode, turn upright, fit into the thumbnail square.
 */
#include "foundation/LocalImageHelper.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "foundation/DateFormatting.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringMD5.h"
#include "platform/img/DecodedImage.h"
#include "platform/img/ExifOrientation.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/Scaling.h"
#include "platform/img/Transforms.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

constexpr const char* kTimeNamePattern = "yyyy-MM-dd HH:mm:ss:SSS";
constexpr const char* kTimeNameLocale = "zh_CN";
constexpr const char* kFinderLeftover = ".DS_Store";

std::filesystem::path uploadFolderOfCurrentUser() {
    return os::Sandbox::documents() / "uploadFile" / LoginUserUtil::userId();
}

// The shift divides by 2^30 and drops the remainder, where MSpaceOfByte rounds: 1,700,000,000
// bytes give "1 G" here and "2 G" there. The threshold lies above 2^30, so "0 G" cannot come out.
std::optional<std::string> gigabytesText(std::uint64_t bytes) {
    if (bytes < static_cast<std::uint64_t>(LocalImageHelper::kGigabyteThreshold)) {
        return std::nullopt;
    }
    return fmt::format("{} G", static_cast<std::int64_t>(bytes >> 30));
}

std::optional<struct statvfs> fileSystemFacts(const std::filesystem::path& path) {
    struct statvfs facts {};
    if (::statvfs(path.c_str(), &facts) != 0) {
        return std::nullopt;
    }
    return facts;
}

}  // namespace

void LocalImageHelper::createUploadFileInDocument() {
    // The folder the files go in is what counts: a user's folder left without it still needs it made.
    const std::string folder = getStoredFilePath();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    // Sets `error` anew, so whatever is_directory left in it no longer counts. A false result
    // without an error means the folder appeared in the meantime; that is no failure and is not
    // logged.
    if (std::filesystem::create_directories(folder, error)) {
        LOG_DEBUG("{}创建成功", folder);
    } else if (error) {
        LOG_ERROR("upload-file folder {} cannot be created: {}", folder, error.message());
    }
}

// Paths taken before and after a change of user lie in different folders, so a path should not be
// kept across a login.
std::string LocalImageHelper::getStoredFilePath(bool) {
    return (uploadFolderOfCurrentUser() / "file").string();
}

std::string LocalImageHelper::getFinalPath_With(std::string_view name, bool) {
    return getStoredFilePath() + "/" + std::string(name);
}

// The name is used as it stands, not hashed as getFinalPathForAddress does with an address.
std::string LocalImageHelper::getPathWithAudioUrl(std::string_view name) {
    return getFinalPath_With(name);
}

// Only builds text: two calls within one millisecond give the same name, and nothing checks
// whether a file has it. Where files must not collide, use claimFinalPathFromCurrentTime.
std::string LocalImageHelper::getPicNameFromCurrentTime() {
    std::string name = DateFormatting::format(os::now(), kTimeNamePattern, kTimeNameLocale);
    LOG_DEBUG("getPicNameFromCurrentTime=={}", name);
    return name;
}

std::string LocalImageHelper::getAudioNameFromCurrentTime() {
    return getPicNameFromCurrentTime();
}

std::string LocalImageHelper::getfileNameFromCurrentTime() {
    return getPicNameFromCurrentTime();
}

// The returned file already exists, empty. A caller that then fails to fill it has to remove it,
// as saveImage does.
std::optional<std::filesystem::path> LocalImageHelper::claimFinalPathFromCurrentTime() {
    return os::claimFreeFileName(getStoredFilePath(), getPicNameFromCurrentTime());
}

// The hash is taken over the exact text, so two spellings of one address are stored as two files.
std::string LocalImageHelper::getFinalPathForAddress(std::string_view address) {
    return getFinalPath_With(MD5Hash(address));
}

std::optional<std::string> LocalImageHelper::saveImage(const img::Bitmap& image) {
    // A name of its own: pictures saved in the same millisecond (downloads side by side) must not replace
    // one another.
    const auto path = claimFinalPathFromCurrentTime();
    LOG_DEBUG("homePath=={}", os::Sandbox::home().string());
    if (!path) {
        LOG_DEBUG("error:{}", "no file can be made in " + getStoredFilePath());
        return std::nullopt;
    }
    std::string error;
    if (!saveOriginalImage_withImage_error(*path, image, &error)) {
        LOG_DEBUG("error:{}", error);
        std::error_code ignored;
        // Takes back the empty file the claim made; otherwise each failed save would leave one
        // behind. Whether the removal works does not change the result.
        std::filesystem::remove(*path, ignored);
        return std::nullopt;
    }
    LOG_DEBUG("大图写入:{}", path->string());
    // Only the name is returned; getFinalPath_With turns it back into the path while the same user
    // is logged in.
    return path->filename().string();
}

bool LocalImageHelper::saveOriginalImage_withImage_error(const std::filesystem::path& path,
                                                         const img::Bitmap& image, std::string* error) {
    // The whole JPEG is made in memory first, so an image that cannot be encoded leaves the file
    // at `path` untouched.
    const auto jpeg = img::encodeJpeg(image, 1.0);
    const auto fail = [&](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (!jpeg) {
        return fail("the image cannot be encoded as JPEG");
    }
    // A view into the encoded buffer, not a copy: `jpeg` must live until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(jpeg->data()), jpeg->size());
    if (!os::writeFileAtomically(path, bytes)) {
        return fail("the file " + path.string() + " cannot be written");
    }
    return true;
}

bool LocalImageHelper::saveAudioFileWithFileData_withPath(std::string_view bytes,
                                                          const std::filesystem::path& path) {
    // Opening with trunc empties an existing file at once, so a write that fails later has already
    // lost the old content.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) {
        return false;
    }
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a disk that fills up at the last moment still shows
    // in fail(). Checked before the close, such a loss would be reported as success.
    stream.close();
    return !stream.fail();
}

bool LocalImageHelper::deleteCurrentFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::remove(path, error);
}

void LocalImageHelper::clearSavedFile() {
    std::error_code error;
    const std::filesystem::path folder = getStoredFilePath();
    std::vector<std::filesystem::path> doomed;
    // The paths are collected before anything is removed, because a directory changed while it is
    // being iterated may or may not show its other entries. For a missing folder the iterator
    // starts at its end and nothing happens.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename() != kFinderLeftover) {
            doomed.push_back(entry.path());
        }
    }
    for (const auto& path : doomed) {
        // Takes subfolders with their content. `error` is not read, so one entry that cannot be
        // removed does not stop the rest.
        std::filesystem::remove_all(path, error);
    }
}

std::optional<img::Bitmap> LocalImageHelper::getImageWithPath(const std::filesystem::path& path) {
    const auto bytes = os::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    const auto decoded = img::decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!decoded) {
        return std::nullopt;
    }
    // Turned upright before measuring, so that the longer side is the one the person sees.
    img::Bitmap image = img::upright(decoded->bitmap, decoded->orientation);
    const PixelSize fitted = fittedThumbnailSize({image.width(), image.height()});
    if (fitted.width == image.width() && fitted.height == image.height()) {
        return image;
    }
    return imageWithImageSimple_scaledToSize(image, fitted.width, fitted.height);
}

LocalImageHelper::PixelSize LocalImageHelper::fittedThumbnailSize(PixelSize size) {
    // Widened to 64 bits so that multiplying a side by 100 cannot overflow. The division
    // truncates: 4000 by 3000 gives 100 by 3000 * 100 / 4000 = 75.
    const std::int64_t width = size.width;
    const std::int64_t height = size.height;
    if (width <= kThumbnailSide && height <= kThumbnailSide) {
        return size;
    }
    if (width > height) {
        return {kThumbnailSide, static_cast<int>(height * kThumbnailSide / width)};
    }
    if (height > width) {
        return {static_cast<int>(width * kThumbnailSide / height), kThumbnailSide};
    }
    // Only equal sides above the limit get here.
    return {kThumbnailSide, kThumbnailSide};
}

std::optional<LocalImageHelper::PixelSize> LocalImageHelper::sizeOfImageWithPath(const std::filesystem::path& path) {
    const auto bytes = os::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    PixelSize size;
    if (const auto header = img::jpegDimensions(data)) {
        const img::Orientation orientation = img::jpegExifOrientation(data);
        const bool quarterTurn = img::swapsAxes(orientation);
        // The header holds the sides as stored. With a quarter turn in the EXIF orientation, a
        // stored 4000 by 3000 counts as 3000 by 4000 and is fitted to 75 by 100.
        size = {quarterTurn ? header->height : header->width, quarterTurn ? header->width : header->height};
    } else {
        // No JPEG header was found, so the picture is decoded. Its size comes back already fitted,
        // hence the return past the fitting below.
        const auto image = getImageWithPath(path);
        return image ? std::optional(PixelSize{image->width(), image->height()}) : std::nullopt;
    }
    return fittedThumbnailSize(size);
}

img::Bitmap LocalImageHelper::imageWithImageSimple_scaledToSize(const img::Bitmap& image, int width,
                                                                int height) {
    // Truncation can bring a very narrow side to 0, as 5000 by 20 becomes 100 by 0; raising it to
    // 1 keeps at least one row and column to draw.
    return img::scaled(image, std::max(width, 1), std::max(height, 1));
}

std::uint64_t LocalImageHelper::fileSizeAtPath(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest value of its type, which would wreck the sum in
    // folderSizeAtPath if it were passed on.
    return error ? 0 : size;
}

float LocalImageHelper::folderSizeAtPath(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return 0.0F;
    }
    std::uint64_t total = 0;
    // Advances with increment(error) because ++ would throw. A subfolder that cannot be opened
    // ends the walk, and the total so far is returned.
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            total += fileSizeAtPath(it->path());
        }
    }
    // Summed as whole bytes and converted once; a running float total would start losing small
    // files as it grows.
    return static_cast<float>(total) / 1024.0F;
}

float LocalImageHelper::lengthOfSavedPictureFileData(bool) {
    return folderSizeAtPath(getStoredFilePath());
}

// Units change later than at 1024 of the smaller one, and values are rounded: K runs up to "1214
// K" (1,243,135 bytes), M up to "1427 M", and the first G value is "1 G". Negative counts come out
// as plain bytes.
std::string LocalImageHelper::MSpaceOfByte(std::int64_t bytes) {
    const double count = static_cast<double>(bytes);
    if (bytes < 1024) {
        return fmt::format("{} B", bytes);
    }
    if (bytes < 1243136) {
        return fmt::format("{:.0f} K", count / 1024);
    }
    if (bytes < kGigabyteThreshold) {
        return fmt::format("{:.0f} M", count / 1024 / 1024);
    }
    return fmt::format("{:.0f} G", count / 1024 / 1024 / 1024);
}

std::optional<std::string> LocalImageHelper::freeDiskSpaceInGB() {
    const auto facts = fileSystemFacts("/var");
    if (!facts) {
        return std::nullopt;
    }
    // f_bavail is what unprivileged processes may still use, counted in f_frsize units. The cast
    // comes before the multiplication so that the product is 64 bits wide even where the fields
    // are narrower.
    return gigabytesText(static_cast<std::uint64_t>(facts->f_bavail) * facts->f_frsize);
}

std::optional<std::string> LocalImageHelper::totalDiskSpaceInGB() {
    const auto facts = fileSystemFacts(os::Sandbox::documents());
    if (!facts) {
        return std::nullopt;
    }
    return gigabytesText(static_cast<std::uint64_t>(facts->f_blocks) * facts->f_frsize);
}

}  // namespace lumesca
