#include "contacts/ContactGrouping.h"

#include <array>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "foundation/ADTIMContacter.h"
#include "foundation/IntegerText.h"
#include "foundation/SortByFirstChat.h"

namespace lumesca {
namespace {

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
    // Two passes: the first finds each member's place and the group sizes, so that every list is allocated
    // once.
    constexpr std::uint8_t kTeacherSlot = kLetterGroupCount;
    std::vector<std::uint8_t> slots(members.size(), kTeacherSlot);
    std::array<std::size_t, kLetterGroupCount + 1> sizes{};
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& member = members[i];
        if (!member) {
            continue;
        }
        if (isParent(*member)) {
            const char initial = member->m_firstChar;
            slots[i] = static_cast<std::uint8_t>(contactGroupingIsLowerLetter(initial) ? initial - 'a'
                                                                                        : kLetterGroupCount - 1);
        }
        ++sizes[slots[i]];
    }
    ContactSections sections;
    sections.teachers.reserve(sizes[kTeacherSlot]);
    std::array<Contacters, kLetterGroupCount> letterGroups;
    std::size_t groupCount = 0;
    for (std::size_t slot = 0; slot < kLetterGroupCount; ++slot) {
        letterGroups[slot].reserve(sizes[slot]);
        groupCount += sizes[slot] > 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!members[i]) {
            continue;
        }
        if (slots[i] == kTeacherSlot) {
            sections.teachers.push_back(members[i]);
        } else {
            letterGroups[slots[i]].push_back(members[i]);
        }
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

std::string ContactGrouping::headerTitle(const Contacters& group) {
    if (group.empty() || !group.front() || !contactGroupingIsLowerLetter(group.front()->m_firstChar)) {
        return kOtherGroupTitle;
    }
    return std::string(1, static_cast<char>(group.front()->m_firstChar - 'a' + 'A'));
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
    first = u_toupper(first);
    // The phone reads the first UTF-16 unit only: a character beyond the basic plane has no initial.
    const char letter =
        U16_LENGTH(first) == 1 ? SortByFirstChat::pinyinFirstLetter(static_cast<char16_t>(first)) : '#';
    return contactGroupingIsLowerLetter(letter) ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::vector<Contacters> ContactGrouping::groupByInitial(const Contacters& members) {
    // Slot per possible initial: 'A' to 'Z', then '#'.
    std::array<int, kLetterGroupCount> slotOfInitial{};
    slotOfInitial.fill(-1);
    std::vector<Contacters> groups;
    for (const auto& member : members) {
        if (!member) {
            continue;
        }
        const char initial = initialOf(member->m_strName);
        member->m_firstChar = initial;
        member->m_isSearch = false;
        const std::size_t index = initial >= 'A' && initial <= 'Z' ? static_cast<std::size_t>(initial - 'A')
                                                                   : kLetterGroupCount - 1;
        if (slotOfInitial[index] < 0) {
            slotOfInitial[index] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(slotOfInitial[index])].push_back(member);
    }
    groups = SortByFirstChat::sortedFriendArray(std::move(groups));
    // The sort writes a Chinese initial in lower case into each group's first member.
    for (const auto& group : groups) {
        char& initial = group.front()->m_firstChar;
        if (contactGroupingIsLowerLetter(initial)) {
            initial = static_cast<char>(initial - 'a' + 'A');
        }
    }
    return groups;
}

}  // namespace lumesca
