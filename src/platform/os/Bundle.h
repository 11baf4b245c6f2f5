#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The application bundle: its identity, its version strings and the files it ships.
//
// The facts come from the shipped resources/Info.plist ("CFBundleIdentifier", "CFBundleShortVersionString",
// "CFBundleVersion"), with built-in defaults when it is missing. Tests may change them and reset() them.
// Resources are looked up in order in: $LUMESCA_RESOURCES, the source tree's resources/ folder, and a
// "resources" folder next to the executable. Safe from any thread.
class Bundle {
  public:
    static Bundle& main();

    std::string identifier() const;
    std::string shortVersion() const;
    std::string build() const;

    void setIdentifier(std::string identifier);
    void setShortVersion(std::string version);
    void setBuild(std::string build);
    // Back to the shipped facts.
    void reset();

    // The file "name.type" (or "name" when type is empty) in the first resource folder that has it.
    // Names that are absolute or climb out of the folder ("..") find nothing.
    std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type) const;
    std::vector<std::filesystem::path> resourceFolders() const;
    // The text of the key in the bundle's localisation table (the property list "Localizable.plist"), or
    // `fallback` when the table or the key is missing or the entry is not text.
    std::string localizedStringForKey(std::string_view key, std::string_view fallback = {}) const;

    static constexpr const char* kDefaultIdentifier = "com.telmora.lumesca";
    static constexpr const char* kDefaultShortVersion = "4.2.0";
    static constexpr const char* kDefaultBuild = "420";

  private:
    Bundle();
    void loadShippedFactsLocked();

    mutable std::mutex mutex_;  // guards the facts below
    std::string identifier_;
    std::string shortVersion_;
    std::string build_;
};

}  // namespace os
