#pragma once

#include <cstddef>
#include <iterator>

// How contact lists are indexed by first letter, and a bounds-checked element access for lists.
namespace lumesca::SortByFirstChat {

// A Chinese character from U+4E00 to U+9FA5 gives the lower-case first letter of its pinyin; an ASCII
// letter gives itself, in its own case; anything else gives '#'.
char pinyinFirstLetter(char16_t unit);

// The element at `index`, or nullptr when the index is not below the count.
template <typename List>
auto safeObjectAtIndex(const List& items, std::size_t index) -> decltype(&items[index]) {
    if (index >= std::size(items)) {
        return nullptr;
    }
    return &items[index];
}

}  // namespace lumesca::SortByFirstChat
