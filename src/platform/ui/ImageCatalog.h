#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/Geometry.h"

namespace img {
class Bitmap;
}

namespace ui {

class DeferredBitmap;

// The app's named images. Images are added by whoever owns them (a test, a screen that downloads them);
// a lookup that finds nothing asks the loader: by default the app bundle's "name@3x", "name@2x" and "name"
// as PNG or JPEG files, decoded and turned upright, else the app's own artwork for that name (Artwork.h),
// drawn at the main screen's scale when its pixels are first needed. A name the loader does not know is
// remembered, so that drawing an image that is not shipped does not search the bundle every time; adding the
// image, or a new loader, forgets that.
class ImageCatalog {
  public:
    struct Entry {
        std::shared_ptr<const img::Bitmap> bitmap;
        double scale = 1.0;
        // Where the picture stretches when drawn larger, as its artwork says (the code may give others).
        EdgeInsets capInsets;
        // Set instead of `bitmap` for a picture drawn when its pixels are first needed.
        std::shared_ptr<const DeferredBitmap> deferred;
    };
    using Loader = std::function<std::optional<Entry>(const std::string& canonicalName)>;

    static ImageCatalog& shared();

    void add(const std::string& name, std::shared_ptr<const img::Bitmap> bitmap, double scale = 1.0);
    void setLoader(Loader loader);
    // Forgets every image and puts the bundle and artwork loader back (test fixtures call it between tests).
    void clear();

    std::optional<Entry> find(const std::string& name);

  private:
    ImageCatalog();
    static Loader defaultLoader();
    static std::optional<Entry> loadFromBundle(const std::string& canonicalName);

    std::mutex mutex_;  // guards entries_, missing_ and loader_
    std::map<std::string, Entry> entries_;
    std::set<std::string, std::less<>> missing_;
    // Counts loader changes, so that a miss found with a loader since replaced is not remembered.
    std::uint64_t loaderGeneration_ = 0;
    Loader loader_;
};

}  // namespace ui
