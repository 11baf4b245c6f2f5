// lumesca-prebuilt-database DESCRIPTION FOLDER: builds the database the schema description DESCRIPTION
// describes into FOLDER, as "SpeSqlSettingPrebuilt.db", with a copy of DESCRIPTION beside it as
// "SpeSqlSettingPrebuilt.plist": the pair a first launch copies from the bundle when the copy is its own
// shipped description byte for byte.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "foundation/SpeSqliteUpdateManager.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"

namespace {

int fail(const std::string& message) {
    fmt::print(stderr, "lumesca-prebuilt-database: {}\n", message);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    using lumesca::SpeSqliteUpdateManager;
    if (argc != 3) {
        return fail("usage: lumesca-prebuilt-database DESCRIPTION FOLDER");
    }
    const std::filesystem::path descriptionFile = argv[1];
    const std::filesystem::path folder = argv[2];
    const auto text = os::readFile(descriptionFile);
    const auto description = text ? os::PropertyList::parse(*text) : std::nullopt;
    if (!description) {
        return fail(fmt::format("{} is not a readable property list", descriptionFile.string()));
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string name = SpeSqliteUpdateManager::kPrebuiltResource;
    const auto database = folder / (name + ".db");
    const auto madeFrom = folder / (name + ".plist");
    // The copy of the description goes first and comes back last: a database is never left beside a
    // description it was not made from.
    std::filesystem::remove(madeFrom, error);
    if (!SpeSqliteUpdateManager::buildDatabaseFile(*description, database)) {
        return fail(fmt::format("cannot build {} from {}", database.string(), descriptionFile.string()));
    }
    if (!os::writeFileAtomically(madeFrom, *text)) {
        return fail(fmt::format("cannot write {}", madeFrom.string()));
    }
    return EXIT_SUCCESS;
}
