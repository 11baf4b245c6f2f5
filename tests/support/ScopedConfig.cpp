#include "support/ScopedConfig.h"

#include "foundation/Config.h"

namespace lumesca::test {

// Keeps no copy of the earlier values: the destructor undoes the patch by a full reload.
ScopedConfig::ScopedConfig(const nlohmann::json& patch) {
    Config::shared().merge(patch);
}

ScopedConfig::~ScopedConfig() {
    Config::shared().reload();
}

}  // namespace lumesca::test
