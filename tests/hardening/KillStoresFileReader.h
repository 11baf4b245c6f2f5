#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace lumesca::test {

// Reads the files a kill check compares, every file of the sandbox after every kill, into one buffer kept from
// file to file: a fresh buffer of a large file's size is fresh memory each time under the sanitizers.
class KillStoresFileReader {
  public:
    // The file's bytes, until the next read; nothing when it cannot be opened.
    std::optional<std::span<const std::uint8_t>> read(const std::filesystem::path& file);

  private:
    std::vector<std::uint8_t> buffer_;
};

}  // namespace lumesca::test
