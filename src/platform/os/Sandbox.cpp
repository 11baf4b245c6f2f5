#include "platform/os/Sandbox.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace os {
namespace {

struct HomeOverride {
    std::mutex mutex;  // guards path
    std::filesystem::path path;
};

HomeOverride& homeOverride() {
    static HomeOverride instance;
    return instance;
}

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path userHomeFolder() {
    if (auto fromEnvironment = environmentPath("HOME"); !fromEnvironment.empty()) {
        return fromEnvironment;
    }
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path defaultHome() {
    if (auto configured = environmentPath("LUMESCA_HOME"); !configured.empty()) {
        return configured;
    }
    // The XDG rules ignore relative paths.
    if (auto data = environmentPath("XDG_DATA_HOME"); data.is_absolute()) {
        return data / "lumesca";
    }
    return userHomeFolder() / ".local" / "share" / "lumesca";
}

// A folder that cannot be made shows up as a failed read or write at the caller, which reports it. The
// folders are asked for on every file lookup (each image in a scrolling list), so a folder that is there
// costs one stat: its parents are only made along with it when it is missing.
std::filesystem::path ensureFolder(std::filesystem::path folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

std::filesystem::path homeFolder() {
    {
        auto& holder = homeOverride();
        std::lock_guard lock(holder.mutex);
        if (!holder.path.empty()) {
            return holder.path;
        }
    }
    return defaultHome();
}

}  // namespace

std::filesystem::path Sandbox::home() {
    return ensureFolder(homeFolder());
}

std::filesystem::path Sandbox::documents() {
    return ensureFolder(homeFolder() / "Documents");
}

std::filesystem::path Sandbox::library() {
    return ensureFolder(homeFolder() / "Library");
}

std::filesystem::path Sandbox::caches() {
    return ensureFolder(homeFolder() / "Library" / "Caches");
}

std::filesystem::path Sandbox::preferences() {
    return ensureFolder(homeFolder() / "Library" / "Preferences");
}

std::filesystem::path Sandbox::tmp() {
    return ensureFolder(homeFolder() / "tmp");
}

void Sandbox::setHome(std::filesystem::path home) {
    auto& holder = homeOverride();
    std::lock_guard lock(holder.mutex);
    holder.path = std::move(home);
}

}  // namespace os
