/*
 * Keeps uploaded and seeded files as plain files in one flat folder and reads them back by bare
 * name. A single name check stands before both reading and seeding: a stem of plain characters,
 * one dot and an extension from the kind table, so a name with a slash or ".." is turned away
 * before it is joined to the folder. New names are drawn under a mutex, while the bytes are
 * written after it is released.
 */
#include "SchoolFiles.h"

#include <algorithm>
#include <array>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "platform/os/Files.h"

namespace lumesca::localstack {
namespace {

struct SchoolFileKind {
    std::string_view extension;
    std::string_view contentType;
};

// Both the list of kinds that may be kept and the source of their content types. Extensions
// compare exactly, so "JPG" finds nothing; upload code lowers the case first.
constexpr std::array kSchoolFileKinds{
    SchoolFileKind{"jpg", "image/jpeg"},
    SchoolFileKind{"png", "image/png"},
    SchoolFileKind{"spx", "audio/ogg"},
    SchoolFileKind{"mp4", "video/mp4"},
};

const SchoolFileKind* schoolFileKindOf(std::string_view extension) {
    const auto found = std::ranges::find(kSchoolFileKinds, extension, &SchoolFileKind::extension);
    return found == kSchoolFileKinds.end() ? nullptr : &*found;
}

bool schoolFileStemCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

SchoolFiles::SchoolFiles(const std::filesystem::path& dataFolder) : folder_(dataFolder / kFolderName) {}

bool SchoolFiles::prepare(std::string& error) const {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure || !std::filesystem::is_directory(folder_)) {
        error = fmt::format("cannot make the folder {}: {}", folder_.string(),
                            failure ? failure.message() : "not a folder");
        return false;
    }
    return true;
}

std::optional<std::string> SchoolFiles::keep(std::string_view bytes, std::string_view extension) {
    if (bytes.empty() || !schoolFileKindOf(extension)) {
        return std::nullopt;
    }
    std::string name;
    {
        // A random part keeps names apart from those of an earlier run in the same folder.
        std::lock_guard lock(mutex_);
        // The lock covers the counter and the name built from it, so two uploads at once get
        // different counts. A first jpg with the random value 0x1a2b becomes
        // "up-0001-00001a2b.jpg".
        std::random_device entropy;
        name = fmt::format("up-{:04}-{:08x}.{}", ++next_, entropy(), extension);
    }
    if (!os::writeFileAtomically(folder_ / name, bytes)) {
        return std::nullopt;
    }
    return name;
}

bool SchoolFiles::keepAs(const std::string& name, std::string_view bytes) {
    if (!isKeptName(name)) {
        return false;
    }
    std::error_code failure;
    if (std::filesystem::is_regular_file(folder_ / name, failure)) {
        return true;
    }
    return os::writeFileAtomically(folder_ / name, bytes);
}

std::optional<std::string> SchoolFiles::read(std::string_view name) const {
    if (!isKeptName(name)) {
        return std::nullopt;
    }
    return os::readFile(folder_ / std::string(name));
}

std::vector<std::string> SchoolFiles::names() const {
    std::vector<std::string> found;
    std::error_code failure;
    // With the error code passed in, a folder that cannot be opened gives an empty range, and so
    // an empty list, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, failure)) {
        auto name = entry.path().filename().string();
        if (entry.is_regular_file(failure) && isKeptName(name)) {
            found.push_back(std::move(name));
        }
    }
    std::ranges::sort(found);
    return found;
}

bool SchoolFiles::isKeptName(std::string_view name) {
    // Splitting at the first dot leaves any later dot in the extension: "a.b.jpg" looks up
    // "b.jpg", which is no kind, and is refused. A leading dot would mean an empty stem.
    const auto dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos) {
        return false;
    }
    const auto stem = name.substr(0, dot);
    return std::ranges::all_of(stem, schoolFileStemCharacter) && schoolFileKindOf(name.substr(dot + 1));
}

std::string SchoolFiles::contentTypeOf(std::string_view name) {
    const auto dot = name.rfind('.');
    const auto* kind = dot == std::string_view::npos ? nullptr : schoolFileKindOf(name.substr(dot + 1));
    return kind ? std::string(kind->contentType) : std::string("application/octet-stream");
}

}  // namespace lumesca::localstack
