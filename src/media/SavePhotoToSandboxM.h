#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/DataBaseModel.h"
#include "platform/img/Bitmap.h"

namespace lumesca {

// Photos kept by name in one folder of Documents, each as "<name>.png" (the content is a JPEG of full
// quality, whatever the extension says). The folder is chosen by creatPhotoSaveDirectory; until then
// nothing is saved or read. Names are plain file names: one holding a "/" or being "." or ".." is refused,
// so a photo never lands outside the folder. Main thread only.
class SavePhotoToSandboxM : public DataBaseModel {
  public:
    static SavePhotoToSandboxM& sharedSavePhotoToSandboxM();

    // Makes Documents/<name> the photo folder, creating it (without parents) when missing. Whether the
    // folder is there now.
    bool creatPhotoSaveDirectory(std::string_view folderName);
    // Writes the photo as <folder>/<name>.png, replacing one of that name. Whether it was written.
    bool saveImage_withName(const img::Bitmap& image, std::string_view name) const;
    // <folder>/<name>.png; empty when no folder is chosen or the name is refused.
    std::filesystem::path getSavePhotoPath(std::string_view name) const;
    // The photo saved under the name, or nothing.
    std::optional<img::Bitmap> readImageWithName(std::string_view name) const;

    const std::string& imagesPathStr() const { return imagesPathStr_; }

  private:
    SavePhotoToSandboxM() = default;

    std::string imagesPathStr_;
};

}  // namespace lumesca
