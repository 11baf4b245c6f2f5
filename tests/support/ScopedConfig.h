#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumesca::test {

// Merges a patch over the process configuration for one scope (loopback hosts, pinned keys), and reads
// the configuration files anew when the scope ends.
class ScopedConfig {
  public:
    explicit ScopedConfig(const nlohmann::json& patch);
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;
    ~ScopedConfig();
};

}  // namespace lumesca::test
