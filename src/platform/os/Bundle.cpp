/*
 * Finds shipped resource files and serves the identity facts and localised texts read from them.
 * File lookups go through resourcePath(), which tries the folders of resourceFolders() in turn.
 * The facts are loaded at construction and again on reset(), and kept under mutex_; localised
 * texts are read from disk on each call. resourcePath() takes no lock, so the loading code can
 * call it with mutex_ held.
 */
#include "platform/os/Bundle.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/os/PropertyList.h"

namespace os {
namespace {

// An entry that is absent, not text or empty gives the fallback, so a blank version string never
// replaces the built-in one.
std::string textOr(const nlohmann::ordered_json& info, const char* key, const char* fallback) {
    const auto found = info.find(key);
    if (found != info.end() && found->is_string() && !found->get_ref<const std::string&>().empty()) {
        return found->get<std::string>();
    }
    return fallback;
}

// Only plain relative names: a resource name must not reach files outside the resource folders.
bool isContainedName(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name()) {
        return false;
    }
    // Compared part by part: "a..b" passes, while "sub/../x" is refused although it would stay
    // inside the folder.
    for (const auto& part : name) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The program's file does not move while it runs: it is asked for once, not on every resource lookup.
const std::filesystem::path& executableFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        // An empty path stands for "unknown"; resourceFolders() then leaves this folder out.
        return error ? std::filesystem::path() : executable.parent_path();
    }();
    return folder;
}

}  // namespace

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    std::lock_guard lock(mutex_);
    loadShippedFactsLocked();
}

// Call with mutex_ held. It must not use the public getters or setters, which would lock the same
// non-recursive mutex again. A missing file, or one that holds no dictionary, leaves `info` empty
// and so yields all three defaults.
void Bundle::loadShippedFactsLocked() {
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    if (const auto path = resourcePath("Info", "plist")) {
        if (auto read = PropertyList::readFile(*path); read && read->is_object()) {
            info = std::move(*read);
        }
    }
    identifier_ = textOr(info, "CFBundleIdentifier", kDefaultIdentifier);
    shortVersion_ = textOr(info, "CFBundleShortVersionString", kDefaultShortVersion);
    build_ = textOr(info, "CFBundleVersion", kDefaultBuild);
}

std::string Bundle::identifier() const {
    std::lock_guard lock(mutex_);
    return identifier_;
}

std::string Bundle::shortVersion() const {
    std::lock_guard lock(mutex_);
    return shortVersion_;
}

std::string Bundle::build() const {
    std::lock_guard lock(mutex_);
    return build_;
}

void Bundle::setIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    identifier_ = std::move(identifier);
}

void Bundle::setShortVersion(std::string version) {
    std::lock_guard lock(mutex_);
    shortVersion_ = std::move(version);
}

void Bundle::setBuild(std::string build) {
    std::lock_guard lock(mutex_);
    build_ = std::move(build);
}

// Looks the property list up afresh, so a changed resource folder setting takes effect here.
void Bundle::reset() {
    std::lock_guard lock(mutex_);
    loadShippedFactsLocked();
}

std::vector<std::filesystem::path> Bundle::resourceFolders() const {
    std::vector<std::filesystem::path> folders;
    if (const char* configured = std::getenv("LUMESCA_RESOURCES");
        configured != nullptr && *configured != '\0') {
        folders.emplace_back(configured);
    }
#ifdef LUMESCA_SOURCE_RESOURCES
    folders.emplace_back(LUMESCA_SOURCE_RESOURCES);
#endif
    if (const auto& nextToExecutable = executableFolder(); !nextToExecutable.empty()) {
        folders.push_back(nextToExecutable / "resources");
    }
    return folders;
}

std::optional<std::filesystem::path> Bundle::resourcePath(std::string_view name,
                                                          std::string_view type) const {
    std::string fileName(name);
    if (!type.empty()) {
        // The type may come with or without its dot: "Info" with "plist" or ".plist" both give
        // "Info.plist".
        fileName += type.front() == '.' ? std::string(type) : "." + std::string(type);
    }
    const std::filesystem::path relative(fileName);
    // Checked after the type is added, so a ".." brought in through `type` is refused too.
    if (!isContainedName(relative)) {
        return std::nullopt;
    }
    for (const auto& folder : resourceFolders()) {
        std::error_code error;
        const auto candidate = folder / relative;
        // With an error code instead of exceptions, a folder that is missing or unreadable just
        // counts as not having the file, and the search goes on.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string Bundle::localizedStringForKey(std::string_view key, std::string_view fallback) const {
    const auto path = resourcePath("Localizable", "plist");
    const auto table = path ? PropertyList::readFile(*path) : std::nullopt;
    if (table && table->is_object()) {
        const auto entry = table->find(std::string(key));
        if (entry != table->end() && entry->is_string()) {
            return entry->get<std::string>();
        }
    }
    return std::string(fallback);
}

}  // namespace os
