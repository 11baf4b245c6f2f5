#pragma once

#include <filesystem>
#include <string_view>

namespace lumesca::test {

// A new, empty directory under the system's temporary directory, removed with everything in it when this
// object goes away.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(std::string_view label = "lumesca-test");
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace lumesca::test
