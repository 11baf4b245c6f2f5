/*
 * Turns a picture's source into a catalogue name, then finds the image under that name and
 * remembers the answer, misses included. The remembered misses are what the list of addresses to
 * fetch is made from, so that list grows only as pictures are asked for.
 */
#include "platform/ui/WebPagePictures.h"

#include <filesystem>

#include <litehtml/url.h>

#include "platform/os/Bundle.h"
#include "platform/ui/WebPageAddress.h"

namespace ui {
namespace {

// The name of a bundled file among the resource folders, relative to its folder; empty when the path is
// in none of them.
std::string webPagePicturesResourceName(const std::string& path) {
    // Normalising first matters: "img/../../x" under a folder would otherwise seem to start inside
    // it. Only the path's text is compared; the disk is not consulted.
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    for (const auto& folder : os::Bundle::main().resourceFolders()) {
        const auto relative = file.lexically_relative(folder.lexically_normal());
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
            continue;
        }
        return relative.generic_string();
    }
    return {};
}

}  // namespace

std::string WebPagePictures::catalogueName(const std::string& source, const std::string& baseURL,
                                           const std::string& charset) {
    if (source.empty()) {
        return {};
    }
    const litehtml::url address = litehtml::resolve(litehtml::url(baseURL), litehtml::url(source));
    if (address.scheme() == "file") {
        return address.has_path() ? webPagePicturesResourceName(address.path()) : std::string();
    }
    if (address.scheme() == "http" || address.scheme() == "https") {
        return webPageResolvedAddress(baseURL, source, charset);
    }
    return {};
}

std::vector<std::string> WebPagePictures::missingWebAddresses() const {
    std::vector<std::string> missing;
    for (const auto& [name, image] : found_) {
        // A null image marks a miss; missing bundled files are left out.
        if (!image && (name.starts_with("http://") || name.starts_with("https://"))) {
            missing.push_back(name);
        }
    }
    return missing;
}

ImagePtr WebPagePictures::picture(const std::string& source) {
    const std::string name = catalogueName(source, baseURL_, charset_);
    if (name.empty()) {
        return nullptr;
    }
    // A remembered miss returns null here too, so a picture added to the catalogue later is not
    // seen by this object.
    if (const auto known = found_.find(name); known != found_.end()) {
        return known->second;
    }
    const auto own = own_ ? own_->find(name) : WebPagePictureSet::const_iterator();
    ImagePtr image = own_ && own != own_->end() ? own->second : Image::named(name);
    // An image without a bitmap counts as a miss, and must be dropped before the answer is stored.
    if (image && !image->hasBitmap()) {
        image = nullptr;
    }
    found_.emplace(name, image);
    return image;
}

}  // namespace ui
