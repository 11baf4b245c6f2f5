#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumesca::HtmlEntities {

// A named character reference and the text it stands for; a few stand for nothing (no-break and
// zero-width spaces, soft hyphens and direction marks are dropped).
struct NamedReference {
    std::string_view name;  // between '&' and ';'
    char32_t character;     // 0: replaced by the empty text
};

// The references decoded when HTML is cleaned, in the order they are decoded: quot, apos, amp, lt, gt,
// then HTML 4.01's Latin-1, mathematical, Greek, special, punctuation, arrow and suit references.
std::span<const NamedReference> decodingOrder();

// Decodes the references as if each were replaced everywhere in the text, one reference after the other
// in decoding order. The order shows: "&amp;" goes before "&lt;", so "&amp;lt;" ends as "<", but after
// "&quot;", so "&amp;quot;" ends as "&quot;". Numeric references are left as they are.
void decodeNamedReferences(std::string& text);

}  // namespace lumesca::HtmlEntities
