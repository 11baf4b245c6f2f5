#include "contacts/ContactGrouping.h"

#include <array>

#include <unicode/unistr.h>

#include "foundation/ADTIMContacter.h"
#include "foundation/IntegerText.h"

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
    return saturatingInt32Value(member.m_strType) == 1;
}

ContactSections ContactGrouping::group(const Contacters& members) {
    ContactSections sections;
    std::array<Contacters, kLetterGroupCount> letterGroups;
    for (const auto& member : members) {
        if (!member) {
            continue;
        }
        if (!isParent(*member)) {
            sections.teachers.push_back(member);
            continue;
        }
        const char initial = member->m_firstChar;
        const std::size_t slot =
            contactGroupingIsLowerLetter(initial) ? static_cast<std::size_t>(initial - 'a') : kLetterGroupCount - 1;
        letterGroups[slot].push_back(member);
    }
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

}  // namespace lumesca
