/*
 * Turns marked-up text into plain display text with ICU regular expressions and lookup tables.
 * Both patterns are compiled once, on first use, and held in function-local statics. If a pattern
 * does not compile, its step is skipped and the text goes on without it.
 */
#include "foundation/StringCleaning.h"

#include <nlohmann/json.hpp>

#include "foundation/CharacterClasses.h"
#include "foundation/HtmlEntities.h"
#include "foundation/IcuRegex.h"
#include "foundation/IcuString.h"
#include "foundation/StringReplace.h"

namespace lumesca::StringCleaning {

std::string stringByTrimmingBlank(std::string_view text) {
    return std::string(CharacterClasses::trim(text, CharacterClasses::isSpaceOrLineBreak));
}

std::string removeHtmlFormat(std::string_view text) {
    static const auto tag = IcuRegex::compile("<[^>]*>", UREGEX_CASE_INSENSITIVE);
    std::string cleaned =
        tag ? IcuString::toUtf8(tag->removeAll(IcuString::fromUtf8(text))) : std::string(text);
    // Decoding comes after the tags are gone, so a "<" that comes out of "&lt;" stays as text and
    // cannot be taken for the start of a tag.
    HtmlEntities::decodeNamedReferences(cleaned);
    return cleaned;
}

std::string filerWithHtml(const nlohmann::json& value) {
    if (!value.is_string()) {
        return {};
    }
    return removeHtmlFormat(value.get_ref<const std::string&>());
}

std::string webEmotionStringConvert(std::string_view text, const nlohmann::json& webEmojiTable) {
    static const auto code = IcuRegex::compile(R"(\[\w*\])");
    std::string converted(text);
    // With no table loaded the text comes back as it was.
    if (!code || !webEmojiTable.is_object()) {
        return converted;
    }
    // Codes are collected from the original text first and then replaced one after another.
    for (const std::string& found : code->findAll(text)) {
        const auto entry = webEmojiTable.find(found);
        if (entry != webEmojiTable.end() && entry->is_string()) {
            StringReplace::replaceEverywhere(converted, found, entry->get_ref<const std::string&>());
        }
    }
    return converted;
}

}  // namespace lumesca::StringCleaning
