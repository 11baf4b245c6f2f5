/*
 * Answers a web view's load of a "file:" address from the disk. isFileLoad() tells whether the
 * load under way is of that kind and must hold before open() is called. open() takes the path from
 * the address, chooses by extension whether to draw the file, and ends the load with exactly one
 * call, failLoad() or finishLoad().
 */
#include "HeadlessFilePages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "HeadlessPageMarkup.h"
#include "platform/os/Files.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebView.h"

namespace lumesca::app {
namespace {

constexpr std::string_view kFileScheme = "file";

// The path of a "file:" address: what follows "file://", or "file:" for an address without a host part.
std::filesystem::path filePagePath(std::string_view url) {
    // The extra 1 is the colon. The length is capped because remove_prefix() past the end is
    // undefined.
    url.remove_prefix(std::min(url.size(), kFileScheme.size() + 1));
    if (url.starts_with("//")) {
        url.remove_prefix(2);
    }
    return std::filesystem::path(std::string(url.substr(0, url.find_first_of("?#"))));
}

// How the page holder shows a file, by its name's extension.
enum class FilePageKind { Markup, Text, NotDrawn };

FilePageKind filePageKind(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing lets A.HTML match. The unsigned char matters: tolower() is undefined for
    // negative values, which a plain char may hold.
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".html" || extension == ".htm" || extension == ".xhtml") {
        return FilePageKind::Markup;
    }
    return extension == ".txt" ? FilePageKind::Text : FilePageKind::NotDrawn;
}

}  // namespace

bool HeadlessFilePages::isFileLoad(const ui::WebView& web) {
    // The emptiness test guards back() below. A load that was given its markup or data directly is
    // not a file load, whatever its address.
    if (!web.isLoading() || web.loads().empty()) {
        return false;
    }
    const auto& load = web.loads().back();
    return !load.html && !load.data && os::URLOpener::schemeOf(load.request.url) == kFileScheme;
}

void HeadlessFilePages::open(ui::WebView& web) {
    // The path is a copy of its own, so the messages below do not depend on the view's list of
    // loads.
    const auto path = filePagePath(web.loads().back().request.url);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        web.failLoad(fmt::format("no such file: {}", path.string()));
        return;
    }
    const FilePageKind kind = filePageKind(path);
    // Only pages the holder draws are read: a document of another kind may be large.
    if (kind != FilePageKind::NotDrawn) {
        const auto bytes = os::readFile(path);
        // An existing file can still be unreadable, for instance for lack of permission.
        if (!bytes) {
            web.failLoad(fmt::format("cannot read file: {}", path.string()));
            return;
        }
        // Plain text is wrapped as markup with no character set named, so one call below serves
        // both kinds.
        const ui::WebPageMarkup markup = kind == FilePageKind::Markup
                                             ? ui::webPageMarkup(*bytes)
                                             : ui::WebPageMarkup{headlessPlainTextMarkup(*bytes), {}};
        web.showFetchedPage(markup.text, {}, nullptr, markup.charset);
    }
    // Files that are not drawn come straight here, so their load succeeds without a page being
    // shown.
    web.finishLoad();
}

}  // namespace lumesca::app
