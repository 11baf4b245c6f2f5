/*
 * Turns contact names into index letters and orders list entries by them. sortedFriendArray takes
 * each entry's letter from the name of its first contact, stores it in that contact, and sorts on
 * the stored letters. Names are upper-cased before lookup, so Latin initials come out in upper
 * case and Chinese initials, read from the table, in lower case. The sort ignores that difference.
 */
#include "foundation/SortByFirstChat.h"

#include <algorithm>

#include <unicode/locid.h>

#include "foundation/IcuString.h"
#include "foundation/PinyinFirstLetterTable.h"

namespace lumesca::SortByFirstChat {

char pinyinFirstLetter(char16_t unit) {
    if (unit >= kPinyinTableFirstCharacter && unit <= kPinyinTableLastCharacter) {
        return pinyinFirstLetterTable()[unit - kPinyinTableFirstCharacter];
    }
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) {
        return static_cast<char>(unit);
    }
    return '#';
}

namespace {

constexpr char kUnindexedLetter = '#';

}  // namespace

char indexLetterOfName(std::string_view text) {
    icu::UnicodeString name = IcuString::fromUtf8(text);
    // The root locale keeps the result independent of the device language; Turkish rules would
    // turn "i" into a dotted capital that falls to '#'.
    name.toUpper(icu::Locale::getRoot());
    return name.isEmpty() ? kUnindexedLetter : pinyinFirstLetter(name.charAt(0));
}

namespace {

// The index letter of a list entry, written into its first contact.
char indexLetterOfEntry(const ContacterEntry& entry) {
    if (entry.empty() || !entry.front()) {
        return kUnindexedLetter;
    }
    ADTIMContacter& contact = *entry.front();
    contact.m_firstChar = indexLetterOfName(contact.m_strName);
    return contact.m_firstChar;
}

char upperAscii(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

std::vector<ContacterEntry> sortedFriendArray(std::vector<ContacterEntry> entries) {
    struct Keyed {
        char letter;
        ContacterEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& entry : entries) {
        // The letter is taken before the entry is moved from, and once per entry, so comparisons
        // never touch the contacts.
        const char letter = indexLetterOfEntry(entry);
        keyed.push_back({letter, std::move(entry)});
    }
    // Folding case makes a Chinese 'z' and a Latin 'Z' equal, so they share one group in input
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
        return upperAscii(left.letter) < upperAscii(right.letter);
    });
    // '#' sorts before the letters in ASCII, so this moves those entries to the end; the stable
    // form keeps the letter order just made.
    std::stable_partition(keyed.begin(), keyed.end(),
                          [](const Keyed& item) { return item.letter != kUnindexedLetter; });

    std::vector<ContacterEntry> sorted;
    sorted.reserve(keyed.size());
    for (auto& item : keyed) {
        sorted.push_back(std::move(item.entry));
    }
    return sorted;
}

}  // namespace lumesca::SortByFirstChat
