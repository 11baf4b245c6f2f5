#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"

namespace sdk {

enum class AssetKind { Photo, Video, Unknown };

// One item of the phone's photo album.
struct Asset {
    AssetKind kind = AssetKind::Photo;
    ui::ImagePtr fullImage;  // the full-size picture; none for items that have none
    std::string referenceURL;
};

// The phone's photo album, in album order, as tests fill it. Main thread only.
class PhotoLibrary {
  public:
    static PhotoLibrary& shared();

    const std::vector<Asset>& assets() const { return assets_; }
    void setAssets(std::vector<Asset> assets) { assets_ = std::move(assets); }
    void addAsset(Asset asset) { assets_.push_back(std::move(asset)); }
    void reset() { assets_.clear(); }

  private:
    PhotoLibrary() = default;

    std::vector<Asset> assets_;
};

}  // namespace sdk
