/*
 * Creates a uniquely named directory and deletes its whole tree on destruction; errors while
 * finding the base or deleting are swallowed, but failing to create it throws.
 */
#include "support/ScratchDirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace lumesca::test {

ScratchDirectory::ScratchDirectory(std::string_view label) {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    const std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / std::string(label)).string() + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory from " + pattern);
    }
    path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace lumesca::test
