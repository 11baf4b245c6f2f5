#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs the system's plistutil, an implementation of the property-list formats independent of our code
// path, so files we write are checked by a reader we do not control.
namespace lumesca::test {

// Converts `input` to `format` ("xml" or "bin") into `output`; true when plistutil accepted the input.
inline bool convertWithPlistutil(const std::filesystem::path& input, const std::filesystem::path& output,
                                 const std::string& format) {
    const std::string command = std::string("'") + LUMESCA_PLISTUTIL + "' -i '" + input.string() + "' -o '" +
                                output.string() + "' -f " + format + " 2>/dev/null";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(output);
}

}  // namespace lumesca::test
