#include "platform/ui/ImageCatalog.h"

#include <utility>

#include "platform/ui/Image.h"

namespace ui {

ImageCatalog& ImageCatalog::shared() {
    static ImageCatalog catalog;
    return catalog;
}

void ImageCatalog::add(const std::string& name, std::shared_ptr<const img::Bitmap> bitmap, double scale) {
    const std::string key = Image::canonicalName(name);
    std::lock_guard lock(mutex_);
    entries_[key] = Entry{std::move(bitmap), scale};
}

void ImageCatalog::setLoader(Loader loader) {
    std::lock_guard lock(mutex_);
    loader_ = std::move(loader);
}

void ImageCatalog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    loader_ = nullptr;
}

std::optional<ImageCatalog::Entry> ImageCatalog::find(const std::string& name) {
    const std::string key = Image::canonicalName(name);
    Loader loader;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(key); found != entries_.end()) {
            return found->second;
        }
        loader = loader_;
    }
    if (!loader) {
        return std::nullopt;
    }
    auto loaded = loader(key);
    if (loaded) {
        std::lock_guard lock(mutex_);
        entries_[key] = *loaded;
    }
    return loaded;
}

}  // namespace ui
