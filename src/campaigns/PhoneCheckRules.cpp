/*
 * Decides whether a phone number, a code or a single edit is acceptable for the given form.
 * acceptsFieldEdit picks the limit for the field and hands over to acceptsEdit, which judges the
 * text the edit would leave; acceptsPhone and acceptsCode judge a complete entry.
 */
#include "campaigns/PhoneCheckRules.h"

#include <algorithm>
#include <regex>

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "foundation/Utf16.h"
#include "platform/ui/TextField.h"

namespace lumesca::PhoneCheckRules {

// The panel's check counts length only; digits are enforced earlier, by acceptsEdit.
bool acceptsPhone(Form form, std::string_view phone) {
    if (form == Form::Panel) {
        return Utf16::length(phone) == kPhoneLength;
    }
    // Multi-byte characters never hold an ASCII digit byte, so a byte-wise search finds the same runs.
    static const std::regex phoneCheckRun("1[0-9]{10}");
    return std::regex_search(phone.begin(), phone.end(), phoneCheckRun);
}

bool acceptsCode(Form form, std::string_view code) {
    const std::size_t length = Utf16::length(code);
    return form == Form::Panel ? length == kMaxCodeLength : length >= 4 && length <= kMaxCodeLength;
}

bool acceptsEdit(Form form, std::size_t maxLength, std::string_view current, ui::TextRange range,
                 std::string_view replacement) {
    // An empty replacement, as in a deletion, passes this test.
    if (form == Form::Panel &&
        !std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const std::size_t currentLength = Utf16::length(current);
    // The cap keeps the unsigned subtraction below from wrapping. Replacing 3 of 11 characters
    // with 4 leaves 12, too many for a phone.
    const std::size_t replaced = std::min(range.length, currentLength);
    return currentLength - replaced + Utf16::length(replacement) <= maxLength;
}

bool acceptsFieldEdit(Form form, const ui::TextField& field, const ui::TextField* phone,
                      const ui::TextField* code, ui::TextRange range, std::string_view replacement) {
    // Fields are told apart by address, so a null phone or code matches nothing.
    const bool isPhone = &field == phone;
    if (!isPhone && &field != code) {
        return true;
    }
    return acceptsEdit(form, isPhone ? kPhoneLength : kMaxCodeLength, field.text(), range, replacement);
}

std::string refusalText(const nlohmann::json& reply, std::string_view key) {
    return replyRefusalText(reply, key);
}

}  // namespace lumesca::PhoneCheckRules
