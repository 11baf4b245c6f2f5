#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ADTIMContacter.h"

// How contact lists are indexed by first letter, and a bounds-checked element access for lists.
namespace lumesca::SortByFirstChat {

// A Chinese character from U+4E00 to U+9FA5 gives the lower-case first letter of its pinyin; an ASCII
// letter gives itself, in its own case; anything else gives '#'.
char pinyinFirstLetter(char16_t unit);

// The letter a name is indexed under: pinyinFirstLetter of the first character of the upper-cased name, so
// a Latin letter in upper case, a Chinese initial in lower case; '#' for an empty name.
char indexLetterOfName(std::string_view name);

// Contacts grouped for an indexed list: each entry a list whose first contact names it.
using ContacterEntry = std::vector<std::shared_ptr<ADTIMContacter>>;

// The entries ordered by the index letter of their first contact's upper-cased name ('#' for an empty
// name or one that starts with neither a letter nor a Chinese character), the '#' entries last; entries
// with the same letter keep their order. Writes each first contact's m_firstChar: upper case for a Latin
// initial, lower case for a Chinese one. An entry without a contact counts as '#'.
std::vector<ContacterEntry> sortedFriendArray(std::vector<ContacterEntry> entries);

// The element at `index`, or nullptr when the index is not below the count.
template <typename List>
auto safeObjectAtIndex(const List& items, std::size_t index) -> decltype(&items[index]) {
    if (index >= std::size(items)) {
        return nullptr;
    }
    return &items[index];
}

}  // namespace lumesca::SortByFirstChat
