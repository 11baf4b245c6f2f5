/*
 * Keeps each table as a list in reading order plus a hash map from code to position in that list.
 * The constructor fills both together and no method changes either afterwards, so the positions
 * stay right.
 */
#include "foundation/EmojiTable.h"

#include <nlohmann/json.hpp>

namespace lumesca {

EmojiTable::EmojiTable(std::vector<Entry> entries) {
    entries_.reserve(entries.size());
    for (auto& entry : entries) {
        // entries_.size() is the place a new code is about to take. The codes a, b, a with images
        // 1, 2, 3 give a with 3, then b with 2.
        const auto [found, added] = positions_.try_emplace(entry.code, entries_.size());
        if (added) {
            entries_.push_back(std::move(entry));
        } else {
            entries_[found->second].imageName = std::move(entry.imageName);
        }
    }
}

// ordered_json keeps the keys in the order read, where plain json would sort them. Anything but an
// object gives an empty table.
EmojiTable EmojiTable::fromDictionary(const nlohmann::ordered_json& dictionary) {
    std::vector<Entry> entries;
    if (dictionary.is_object()) {
        for (const auto& [code, imageName] : dictionary.items()) {
            if (imageName.is_string()) {
                entries.push_back({code, imageName.get<std::string>()});
            }
        }
    }
    return EmojiTable(std::move(entries));
}

std::optional<std::string_view> EmojiTable::imageNameFor(std::string_view code) const {
    const auto found = positions_.find(code);
    if (found == positions_.end()) {
        return std::nullopt;
    }
    // The view points into entries_, so it must not outlive the table.
    return entries_[found->second].imageName;
}

std::vector<std::string> EmojiTable::codes() const {
    std::vector<std::string> codes;
    codes.reserve(entries_.size());
    for (const auto& entry : entries_) {
        codes.push_back(entry.code);
    }
    return codes;
}

std::vector<std::string> EmojiTable::imageNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) {
        names.push_back(entry.imageName);
    }
    return names;
}

}  // namespace lumesca
