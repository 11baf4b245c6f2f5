#include "contacts/ContactGrouping.h"

#include <array>
#include <cstdint>
#include <vector>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "foundation/ADTIMContacter.h"
#include "foundation/IntegerText.h"
#include "foundation/SortByFirstChat.h"

namespace lumesca {
namespace {

// The block of the common (unified) ideographs, all of which are their own upper case.
constexpr UChar32 kCommonIdeographsFirst = 0x4E00;
constexpr UChar32 kCommonIdeographsLast = 0x9FFF;

bool contactGroupingIsLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

std::string contactGroupingLowerCased(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::string lowered;
    unicode.toLower().toUTF8String(lowered);
    return lowered;
}

}  // namespace

bool ContactGrouping::isParent(const ADTIMContacter& member) {
    // The stored types are "1" and "2"; anything else is read as a number, as the phone does.
    if (member.m_strType.size() == 1) {
        return member.m_strType[0] == '1';
    }
    return saturatingInt32Value(member.m_strType) == 1;
}

ContactSections ContactGrouping::group(const Contacters& members) {
    // One pass over the records: each member is looked at once, its record touched once. Lists grow as
    // they fill, which costs less than a second walk over the records to size them.
    ContactSections sections;
    std::array<MemberPlaces, kLetterGroupCount> letterGroups;
    for (std::size_t place = 0; place < members.size(); ++place) {
        const ADTIMContacter* member = members[place].get();
        if (!member) {
            continue;
        }
        if (!isParent(*member)) {
            sections.teachers.push_back(place);
            continue;
        }
        const char initial = member->m_firstChar;
        letterGroups[contactGroupingIsLowerLetter(initial) ? initial - 'a' : kLetterGroupCount - 1].push_back(place);
    }
    std::size_t groupCount = 0;
    for (const auto& letterGroup : letterGroups) {
        groupCount += letterGroup.empty() ? 0 : 1;
    }
    sections.parentGroups.reserve(groupCount);
    for (auto& letterGroup : letterGroups) {
        if (!letterGroup.empty()) {
            sections.parentGroups.push_back(std::move(letterGroup));
        }
    }
    return sections;
}

Contacters ContactGrouping::filter(const Contacters& members, std::string_view text) {
    if (text.empty()) {
        return members;
    }
    const std::string needle = contactGroupingLowerCased(text);
    Contacters kept;
    for (const auto& member : members) {
        if (member && (member->m_strName.find(needle) != std::string::npos ||
                       member->m_pinyin.find(needle) != std::string::npos)) {
            kept.push_back(member);
        }
    }
    return kept;
}

std::string ContactGrouping::headerTitle(const ADTIMContacter& first) {
    if (!contactGroupingIsLowerLetter(first.m_firstChar)) {
        return kOtherGroupTitle;
    }
    return std::string(1, static_cast<char>(first.m_firstChar - 'a' + 'A'));
}

char ContactGrouping::initialOf(std::string_view name) {
    if (name.empty()) {
        return kOtherGroupTitle[0];
    }
    std::int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(name.data(), offset, static_cast<std::int32_t>(name.size()), first);
    if (first < 0) {
        return kOtherGroupTitle[0];
    }
    // The phone upper-cases the name and reads the first UTF-16 unit. ASCII and the Chinese characters keep
    // their first unit simply; any other character takes its full upper case ("ß" becomes "SS").
    char16_t unit = 0;
    if (first < 0x80) {
        unit = static_cast<char16_t>(contactGroupingIsLowerLetter(static_cast<char>(first)) ? first - 'a' + 'A' : first);
    } else if ((first >= kCommonIdeographsFirst && first <= kCommonIdeographsLast) ||
               (u_hasBinaryProperty(first, UCHAR_IDEOGRAPHIC) && U16_LENGTH(first) == 1)) {
        // Nearly every Chinese name starts in the block of common ideographs: known to be one without asking.
        unit = static_cast<char16_t>(first);
    } else {
        icu::UnicodeString upper(first);
        upper.toUpper(icu::Locale::getRoot());
        unit = upper.charAt(0);
    }
    const char letter = SortByFirstChat::pinyinFirstLetter(unit);
    return contactGroupingIsLowerLetter(letter) ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::vector<Contacters> ContactGrouping::groupByInitial(const Contacters& members) {
    // Slots 'A' to 'Z', then '#': walking them in order gives the letter order with "#" last, which is the
    // order sortedFriendArray gives groups led by these initials. Two passes, so every group is allocated
    // once.
    const auto slotOf = [](char initial) {
        return initial >= 'A' && initial <= 'Z' ? static_cast<std::size_t>(initial - 'A') : kLetterGroupCount - 1;
    };
    std::array<std::size_t, kLetterGroupCount> sizes{};
    // Each member's slot, kept so the second pass does not go back to every member's record.
    std::vector<std::uint8_t> slotOfMember(members.size());
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (const auto& member = members[index]) {
            member->m_firstChar = initialOf(member->m_strName);
            member->m_isSearch = false;
            slotOfMember[index] = static_cast<std::uint8_t>(slotOf(member->m_firstChar));
            ++sizes[slotOfMember[index]];
        }
    }
    std::array<Contacters, kLetterGroupCount> slots;
    std::size_t groupCount = 0;
    for (std::size_t slot = 0; slot < kLetterGroupCount; ++slot) {
        slots[slot].reserve(sizes[slot]);
        groupCount += sizes[slot] > 0 ? 1 : 0;
    }
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (members[index]) {
            slots[slotOfMember[index]].push_back(members[index]);
        }
    }
    std::vector<Contacters> groups;
    groups.reserve(groupCount);
    for (auto& slot : slots) {
        if (!slot.empty()) {
            groups.push_back(std::move(slot));
        }
    }
    return groups;
}

}  // namespace lumesca
