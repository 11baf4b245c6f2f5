/*
 * Finds named images and caches them under their canonical name. find() tries the stored entries,
 * then the names known to be missing, and only then calls the loader, whose result it stores. The
 * default loader prefers a bundled file and falls back to artwork, for which it returns the pixel
 * size at once and a closure that paints later. The mutex covers the maps, the loader and its
 * generation, but is not held while a loader runs.
 */
#include "platform/ui/ImageCatalog.h"

#include <utility>

#include "platform/img/DecodedImage.h"
#include "platform/img/Transforms.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/ui/Artwork.h"
#include "platform/ui/ArtworkPainter.h"
#include "platform/ui/DeferredBitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace ui {

ImageCatalog::ImageCatalog() : loader_(defaultLoader()) {}

ImageCatalog::Loader ImageCatalog::defaultLoader() {
    // Shared by the loader and by every deferred picture it makes, so the painter outlives a
    // change of loader while a picture still needs it.
    auto painter = std::make_shared<ArtworkPainter>();
    return [painter](const std::string& canonicalName) -> std::optional<Entry> {
        if (auto bundled = loadFromBundle(canonicalName)) {
            return bundled;
        }
        const ArtworkEntry* entry = findArtwork(canonicalName);
        if (entry == nullptr) {
            return std::nullopt;
        }
        const Screen& screen = Screen::main();
        const double scale = screen.scale() > 0 ? screen.scale() : 2.0;
        // The screen as it is now, not when the picture is drawn: its size must not change meanwhile.
        const Size points{screen.width(), screen.height()};
        // Computed from the same entry, scale and screen size that the closure captures, so the
        // announced size and the later painting start from the same values.
        const auto [width, height] = ArtworkPainter::pixelSize(*entry, scale, points);
        return Entry{nullptr, scale, entry->caps,
                     std::make_shared<const DeferredBitmap>(width, height, [painter, entry, scale, points] {
                         return painter->paint(*entry, scale, points);
                     })};
    };
}

std::optional<ImageCatalog::Entry> ImageCatalog::loadFromBundle(const std::string& canonicalName) {
    // Sharpest first: the first file that decodes wins, and its suffix gives the scale. A file
    // that is absent, unreadable or does not decode just moves the search on.
    static constexpr std::pair<const char*, double> kScales[] = {{"@3x", 3.0}, {"@2x", 2.0}, {"", 1.0}};
    for (const auto& [suffix, scale] : kScales) {
        for (const char* type : {"png", "jpg"}) {
            const auto path = os::Bundle::main().resourcePath(canonicalName + suffix, type);
            const auto bytes = path ? os::readFile(*path) : std::nullopt;
            if (!bytes) {
                continue;
            }
            auto decoded =
                img::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            if (decoded) {
                // The turn is made in the pixels here, so the image can keep its default
                // orientation.
                return Entry{
                    std::make_shared<const img::Bitmap>(img::upright(decoded->bitmap, decoded->orientation)),
                    scale};
            }
        }
    }
    return std::nullopt;
}

ImageCatalog& ImageCatalog::shared() {
    static ImageCatalog catalog;
    return catalog;
}

void ImageCatalog::add(const std::string& name, std::shared_ptr<const img::Bitmap> bitmap, double scale) {
    const std::string key = Image::canonicalName(name);
    std::lock_guard lock(mutex_);
    // Keeps a name from being both stored and marked as missing.
    missing_.erase(key);
    entries_[key] = Entry{std::move(bitmap), scale};
}

void ImageCatalog::setLoader(Loader loader) {
    std::lock_guard lock(mutex_);
    // A name the old loader did not know may be known to the new one. Entries already loaded stay;
    // clear() drops those too.
    missing_.clear();
    ++loaderGeneration_;
    loader_ = std::move(loader);
}

void ImageCatalog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    missing_.clear();
    ++loaderGeneration_;
    loader_ = defaultLoader();
}

std::optional<ImageCatalog::Entry> ImageCatalog::find(const std::string& name) {
    const std::string key = Image::canonicalName(name);
    Loader loader;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(key); found != entries_.end()) {
            return found->second;
        }
        if (missing_.contains(key)) {
            return std::nullopt;
        }
        // Copied under the lock so that the call below can run without it, even if setLoader()
        // replaces the original meanwhile.
        loader = loader_;
        generation = loaderGeneration_;
    }
    // With an empty loader only stored images are found, and the name is not marked as missing.
    if (!loader) {
        return std::nullopt;
    }
    // Runs unlocked, so reading and decoding a file does not hold up other lookups, and a loader
    // may itself call add() without a deadlock.
    auto loaded = loader(key);
    std::lock_guard lock(mutex_);
    if (loaded) {
        entries_[key] = *loaded;
    } else if (generation == loaderGeneration_ && !entries_.contains(key)) {
        missing_.insert(key);
    }
    return loaded;
}

}  // namespace ui
