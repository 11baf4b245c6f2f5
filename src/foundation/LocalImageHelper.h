#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/img/Bitmap.h"

namespace sdk {
class ImagePickerController;
}

namespace ui {
class ViewController;
}

namespace lumesca {

// Where the app keeps what it records, downloads and uploads: one folder per logged-in user,
// Documents/uploadFile/<user id>/file, with file names made from the current time to the millisecond.
// Images are bitmaps whose pixels count as points.
class LocalImageHelper {
  public:
    // Creates the current user's stored-file folder, and each missing folder above it, unless it exists.
    // Called at each login, and before a download into the folder.
    static void createUploadFileInDocument();
    // The current user's stored-file folder; the flag changes nothing. Does not create it.
    static std::string getStoredFilePath(bool unused = false);
    static std::string getFinalPath_With(std::string_view name, bool unused = false);
    static std::string getPathWithAudioUrl(std::string_view name);

    // "yyyy-MM-dd HH:mm:ss:SSS" of now, in the zh_CN locale and the device's time zone. The three are one.
    static std::string getPicNameFromCurrentTime();
    static std::string getAudioNameFromCurrentTime();
    static std::string getfileNameFromCurrentTime();
    // A file of its own in the stored-file folder for what is about to be written: named after now, or after
    // now and the first free suffix ("-1", "-2", ...) when a file made in the same millisecond has the name,
    // and created empty at once, so side-by-side downloads never share a file. Nothing when the folder is
    // missing.
    static std::optional<std::filesystem::path> claimFinalPathFromCurrentTime();
    // The stored copy of what an address serves: one name per address (its MD5 in hexadecimal), so a file
    // fetched again replaces its copy instead of adding one.
    static std::string getFinalPathForAddress(std::string_view address);

    // Saves the image as a JPEG under a time name in the stored-file folder; its name, or nothing when the
    // write failed (the folder is never created here).
    static std::optional<std::string> saveImage(const img::Bitmap& image);
    // JPEG at quality 1.0, written atomically. On failure `error` (when given) says why.
    static bool saveOriginalImage_withImage_error(const std::filesystem::path& path, const img::Bitmap& image,
                                                  std::string* error = nullptr);
    // Writes in place, not atomically, as recordings and downloads are.
    static bool saveAudioFileWithFileData_withPath(std::string_view bytes, const std::filesystem::path& path);
    // Whether a file was there and is gone now.
    static bool deleteCurrentFile(const std::filesystem::path& path);
    // Empties the stored-file folder, sparing ".DS_Store" entries and the folder itself.
    static void clearSavedFile();

    // The image at the path, its longer side brought down to 100 points when it is larger; nothing when the
    // file is not a picture.
    static std::optional<img::Bitmap> getImageWithPath(const std::filesystem::path& path);
    // The pixel size getImageWithPath would give, read from a JPEG's header without decoding it (other
    // pictures are decoded); nothing for a missing or unreadable file. A JPEG damaged past its header still
    // gives its size.
    struct PixelSize {
        int width = 0;
        int height = 0;
    };
    static std::optional<PixelSize> sizeOfImageWithPath(const std::filesystem::path& path);
    // A size fitted into the thumbnail square, keeping its proportions.
    static PixelSize fittedThumbnailSize(PixelSize size);
    static img::Bitmap imageWithImageSimple_scaledToSize(const img::Bitmap& image, int width, int height);

    // The system photo picker on the photo library, still images only, editing allowed, presented animated by
    // `screen`, which becomes its delegate when it answers the picker's operations. Returns the picker.
    static std::shared_ptr<sdk::ImagePickerController> selectPhotoFromLibray(
        const std::shared_ptr<ui::ViewController>& screen);
    // The same on the camera in photo mode. A device without a camera gets the alert "提示" /
    // "该设备没有拍照功能" with the button "知道了" instead, and nothing is returned.
    static std::shared_ptr<sdk::ImagePickerController> selectPhotoFromCamera(
        const std::shared_ptr<ui::ViewController>& screen);

    // Bytes; 0 when the file does not exist.
    static std::uint64_t fileSizeAtPath(const std::filesystem::path& path);
    // Kilobytes of everything below the folder; 0 when it does not exist.
    static float folderSizeAtPath(const std::filesystem::path& path);
    static float lengthOfSavedPictureFileData(bool unused = false);
    // "1023 B", "1214 K", "1 M", "2 G".
    static std::string MSpaceOfByte(std::int64_t bytes);
    // "%qi G" of the free space of the file system holding "/var"; nothing below 1,496,735,744 bytes or when
    // it cannot be read.
    static std::optional<std::string> freeDiskSpaceInGB();
    // The same for the total size of the file system holding Documents.
    static std::optional<std::string> totalDiskSpaceInGB();

    static constexpr std::int64_t kGigabyteThreshold = 1496735744;
    static constexpr int kThumbnailSide = 100;
};

}  // namespace lumesca
