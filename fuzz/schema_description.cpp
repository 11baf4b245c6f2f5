// Any bytes as the schema description, the property list that names the database file, its tables, columns
// and indexes. The database is set up from it in a sandbox of the run's own, so every statement built from
// the description runs against real SQLite; the description the database was last brought up to is kept in
// Documents and read at the next start, so the same bytes also stand for that kept copy.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "foundation/SpeSqliteUpdateManager.h"
#include "foundation/SqlSchemaDescription.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "support/FuzzEntry.h"
#include "support/FuzzSandbox.h"
#include "support/QuietLogs.h"

namespace {

// A sandbox of the run's own, removed when the run ends, whose Documents each input starts from empty.
class SchemaFuzzSandbox {
  public:
    void empty() const {
        std::error_code ignored;
        std::filesystem::remove_all(os::Sandbox::documents(), ignored);
        std::filesystem::create_directories(os::Sandbox::documents(), ignored);
    }

  private:
    FuzzSandbox sandbox_{"schema"};
};

}  // namespace

LUMESCA_FUZZ_ENTRY(schema_description)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    static const SchemaFuzzSandbox sandbox;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto list = os::PropertyList::parse(bytes);
    if (!list) {
        return 0;
    }
    const auto description = lumesca::SqlSchemaDescription::fromPropertyList(*list);
    for (const auto& table : description.tables) {
        if (!lumesca::SqlSchemaDescription::isPlainIdentifier(table.name)) {
            __builtin_trap();  // a name that would end up in statement text unchecked
        }
    }
    sandbox.empty();
    // The same bytes as the kept copy of an earlier start, then a start with them shipped.
    std::ofstream(os::Sandbox::documents() / lumesca::SpeSqliteUpdateManager::kStoredDescriptionFile,
                  std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    {
        const lumesca::SpeSqliteUpdateManager manager(*list);
        if (manager.dbHandle() != nullptr &&
            manager.pathLocalDB().parent_path() != os::Sandbox::documents()) {
            __builtin_trap();  // the database opened outside Documents
        }
    }
    sandbox.empty();
    return 0;
}
