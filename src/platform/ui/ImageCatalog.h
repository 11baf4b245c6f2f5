#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace img {
class Bitmap;
}

namespace ui {

// The app's named images. Images are added by whoever owns them (a test, a screen that downloads them);
// a lookup that finds nothing asks the loader: by default the app bundle's "name@3x", "name@2x" and "name"
// as PNG or JPEG files, decoded and turned upright.
class ImageCatalog {
  public:
    struct Entry {
        std::shared_ptr<const img::Bitmap> bitmap;
        double scale = 1.0;
    };
    using Loader = std::function<std::optional<Entry>(const std::string& canonicalName)>;

    static ImageCatalog& shared();

    void add(const std::string& name, std::shared_ptr<const img::Bitmap> bitmap, double scale = 1.0);
    void setLoader(Loader loader);
    // Forgets every image and puts the bundle loader back (test fixtures call it between tests).
    void clear();

    std::optional<Entry> find(const std::string& name);

  private:
    ImageCatalog();
    static std::optional<Entry> loadFromBundle(const std::string& canonicalName);

    std::mutex mutex_;  // guards entries_ and loader_
    std::map<std::string, Entry> entries_;
    Loader loader_;
};

}  // namespace ui
