#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One emoji table: emoji codes (the text that travels in messages) to image names (what is drawn for
// them), in the order of the list it was read from. Pickers pair codes and names by position, so the
// order is kept; lookups by code are hashed, because text measuring looks codes up for every row.
class EmojiTable {
  public:
    struct Entry {
        std::string code;
        std::string imageName;
        bool operator==(const Entry&) const = default;
    };

    EmojiTable() = default;
    // A code listed twice keeps its first place and its last image name, as a dictionary does.
    explicit EmojiTable(std::vector<Entry> entries);
    // The text values of a key-value list as read from a property list; other values are skipped.
    static EmojiTable fromDictionary(const nlohmann::ordered_json& dictionary);

    std::optional<std::string_view> imageNameFor(std::string_view code) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> codes() const;
    std::vector<std::string> imageNames() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> positions_;
};

}  // namespace lumesca
