/*
 * Reads a whole file into a buffer that grows but never shrinks, and returns a view of just the
 * bytes read, which the next call overwrites.
 */
#include "KillStoresFileReader.h"

#include <algorithm>
#include <fstream>

namespace lumesca::test {

std::optional<std::span<const std::uint8_t>> KillStoresFileReader::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // A failed position, -1, counts as size zero.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (buffer_.size() < size) {
        buffer_.resize(size);
    }
    in.seekg(0);
    in.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(size));
    return std::span<const std::uint8_t>(buffer_.data(), static_cast<std::size_t>(in.gcount()));
}

}  // namespace lumesca::test
