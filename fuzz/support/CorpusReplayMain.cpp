// Replays seed corpora through the fuzz targets' entry points, so the ordinary test build keeps every target
// compiling and every seed passing under the sanitizers: `fuzz_corpus_replay TARGET PATH...`. Paths are files
// or folders; a folder contributes each regular file in it, in name order, so failures are reproducible.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzEntry.h"

namespace lumesca::fuzz {
namespace {

std::map<std::string, Entry>& registeredEntries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path& argument) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(argument)) {
        for (const auto& entry : std::filesystem::directory_iterator(argument)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(argument);
    }
    return files;
}

}  // namespace

bool registerEntry(const char* name, Entry entry) {
    if (!registeredEntries().emplace(name, entry).second) {
        std::cerr << "two fuzz targets are named " << name << '\n';
        std::abort();
    }
    return true;
}

Entry findEntry(const char* name) {
    const auto found = registeredEntries().find(name);
    return found == registeredEntries().end() ? nullptr : found->second;
}

}  // namespace lumesca::fuzz

int main(int argc, char** argv) {
    const auto entry = argc > 1 ? lumesca::fuzz::findEntry(argv[1]) : nullptr;
    if (!entry) {
        std::cerr << "usage: " << argv[0] << " TARGET PATH... (TARGET is one of:";
        for (const auto& [name, registered] : lumesca::fuzz::registeredEntries()) {
            std::cerr << ' ' << name;
        }
        std::cerr << ")\n";
        return 2;
    }
    std::size_t replayed = 0;
    for (int index = 2; index < argc; ++index) {
        for (const auto& path : lumesca::fuzz::corpusFiles(argv[index])) {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                std::cerr << "cannot read " << path << '\n';
                return 1;
            }
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            entry(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::cerr << "no corpus files given\n";
        return 1;
    }
    std::cout << "replayed " << replayed << " inputs\n";
    return 0;
}
