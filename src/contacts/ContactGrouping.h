#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/SqliteDataManager.h"

namespace lumesca {

// Places of members in the list that was grouped. The list keeps the records, so grouping shares none of
// them again; the places are good as long as that list is.
using MemberPlaces = std::vector<std::size_t>;

// One class's members as the contacts tab lists them: the teachers (every member that is not a parent) in
// stored order, then the parents in first-letter groups.
struct ContactSections {
    MemberPlaces teachers;
    // Only groups with members: "a" to "z" first, then the group of every other first character.
    std::vector<MemberPlaces> parentGroups;
};

// Splitting, grouping and filtering of a member list. Nothing is sorted by name: members keep the order
// they are given in. Pure functions over the records; safe from any thread.
class ContactGrouping {
  public:
    static constexpr std::size_t kLetterGroupCount = 27;
    static constexpr const char* kOtherGroupTitle = "#";

    ContactGrouping() = delete;

    // A member is a parent when its type reads as the number 1. A parent goes to the group of its
    // `m_firstChar` when that is a lower-case ASCII letter, else to the last group. Empty entries are left
    // out.
    static ContactSections group(const Contacters& members);
    // The members whose name or pinyin holds the lower-cased text as a literal substring, in order; all of
    // them for the empty text.
    static Contacters filter(const Contacters& members, std::string_view text);
    // The header of a letter group led by this member: its initial in upper case, or "#".
    static std::string headerTitle(const ADTIMContacter& first);
    static bool isParent(const ADTIMContacter& member);

    // The index letter of a name: the upper-case pinyin initial of its first character, the letter itself
    // for a Latin one, '#' for an empty name or any other first character.
    static char initialOf(std::string_view name);
    // The members in one group per initial, each group in the members' order, the groups ordered by letter
    // with "#" last. Writes every member's `m_firstChar` (its initial) and clears its `m_isSearch`.
    static std::vector<Contacters> groupByInitial(const Contacters& members);
};

}  // namespace lumesca
