#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumesca::localstack {

// The files the school's people upload (a notice's photos and voice note, the class feed's pictures),
// kept in the data folder's "files" folder under names the stack gives them. Safe from the servers'
// threads at once.
class SchoolFiles {
  public:
    static constexpr const char* kFolderName = "files";

    explicit SchoolFiles(const std::filesystem::path& dataFolder);

    // Creates the folder when it is not there; false, with `error` set, when it cannot.
    bool prepare(std::string& error) const;

    // Keeps `bytes` under a new name with that extension and returns the name; nothing when the extension
    // is not one the school keeps, the bytes are empty, or the file cannot be written.
    std::optional<std::string> keep(std::string_view bytes, std::string_view extension);
    // Writes `bytes` under `name` unless a file of that name is already there (a seeded picture).
    bool keepAs(const std::string& name, std::string_view bytes);
    // The bytes of a kept file; nothing for a name the stack would not give or a file that is not there.
    std::optional<std::string> read(std::string_view name) const;
    // The names of every kept file.
    std::vector<std::string> names() const;

    // Whether the stack could have given the name: letters, digits, "-" and "_", then one "." and a kept
    // extension. Anything else (a path, "..") names no file here.
    static bool isKeptName(std::string_view name);
    // The content type a kept file is served with, by its extension.
    static std::string contentTypeOf(std::string_view name);

  private:
    std::filesystem::path folder_;
    std::mutex mutex_;  // serialises the choice of new names
    unsigned next_ = 0;
};

}  // namespace lumesca::localstack
