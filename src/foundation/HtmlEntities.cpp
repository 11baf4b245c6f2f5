/*
 * Decodes named HTML references in place, with the result of replacing them one after another in
 * table order. A bit set marks which table positions occur in the text; decodeNamedReferences
 * walks it upwards and scans the text again only when a replacement may have formed a new
 * reference. The order of kReferences is therefore part of the behaviour: "amp" stands before "lt"
 * but after "quot", so "&amp;lt;" ends as "<" while "&amp;quot;" ends as "&quot;".
 */
#include "foundation/HtmlEntities.h"

#include <array>
#include <bitset>
#include <unordered_map>

#include "foundation/StringReplace.h"

namespace lumesca::HtmlEntities {
namespace {

// HTML 4.01's list with the differences the cleaner has always had: "&apos;" is decoded, "&exists;" stands
// where the standard has "&exist;", and frasl, weierp, image, real, alefsym, lArr, uArr, rArr, dArr, hArr,
// lang and rang are left as they are.
// clang-format off
constexpr std::array kReferences = std::to_array<NamedReference>({
    {"quot", 0x22}, {"apos", 0x27}, {"amp", 0x26}, {"lt", 0x3C}, {"gt", 0x3E},
    // Latin-1
    {"nbsp", 0}, {"iexcl", 0xA1}, {"cent", 0xA2}, {"pound", 0xA3}, {"curren", 0xA4}, {"yen", 0xA5},
    {"brvbar", 0xA6}, {"sect", 0xA7}, {"uml", 0xA8}, {"copy", 0xA9}, {"ordf", 0xAA}, {"laquo", 0xAB},
    {"not", 0xAC}, {"shy", 0}, {"reg", 0xAE}, {"macr", 0xAF}, {"deg", 0xB0}, {"plusmn", 0xB1},
    {"sup2", 0xB2}, {"sup3", 0xB3}, {"acute", 0xB4}, {"micro", 0xB5}, {"para", 0xB6}, {"middot", 0xB7},
    {"cedil", 0xB8}, {"sup1", 0xB9}, {"ordm", 0xBA}, {"raquo", 0xBB}, {"frac14", 0xBC}, {"frac12", 0xBD},
    {"frac34", 0xBE}, {"iquest", 0xBF}, {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acirc", 0xC2},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Aring", 0xC5}, {"AElig", 0xC6}, {"Ccedil", 0xC7}, {"Egrave", 0xC8},
    {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Euml", 0xCB}, {"Igrave", 0xCC}, {"Iacute", 0xCD}, {"Icirc", 0xCE},
    {"Iuml", 0xCF}, {"ETH", 0xD0}, {"Ntilde", 0xD1}, {"Ograve", 0xD2}, {"Oacute", 0xD3}, {"Ocirc", 0xD4},
    {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"times", 0xD7}, {"Oslash", 0xD8}, {"Ugrave", 0xD9}, {"Uacute", 0xDA},
    {"Ucirc", 0xDB}, {"Uuml", 0xDC}, {"Yacute", 0xDD}, {"THORN", 0xDE}, {"szlig", 0xDF}, {"agrave", 0xE0},
    {"aacute", 0xE1}, {"acirc", 0xE2}, {"atilde", 0xE3}, {"auml", 0xE4}, {"aring", 0xE5}, {"aelig", 0xE6},
    {"ccedil", 0xE7}, {"egrave", 0xE8}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"euml", 0xEB}, {"igrave", 0xEC},
    {"iacute", 0xED}, {"icirc", 0xEE}, {"iuml", 0xEF}, {"eth", 0xF0}, {"ntilde", 0xF1}, {"ograve", 0xF2},
    {"oacute", 0xF3}, {"ocirc", 0xF4}, {"otilde", 0xF5}, {"ouml", 0xF6}, {"divide", 0xF7}, {"oslash", 0xF8},
    {"ugrave", 0xF9}, {"uacute", 0xFA}, {"ucirc", 0xFB}, {"uuml", 0xFC}, {"yacute", 0xFD}, {"thorn", 0xFE},
    {"yuml", 0xFF},
    // Mathematical symbols
    {"forall", 0x2200}, {"part", 0x2202}, {"exists", 0x2203}, {"empty", 0x2205}, {"nabla", 0x2207},
    {"isin", 0x2208}, {"notin", 0x2209}, {"ni", 0x220B}, {"prod", 0x220F}, {"sum", 0x2211},
    {"minus", 0x2212}, {"lowast", 0x2217}, {"radic", 0x221A}, {"prop", 0x221D}, {"infin", 0x221E},
    {"ang", 0x2220}, {"and", 0x2227}, {"or", 0x2228}, {"cap", 0x2229}, {"cup", 0x222A}, {"int", 0x222B},
    {"there4", 0x2234}, {"sim", 0x223C}, {"cong", 0x2245}, {"asymp", 0x2248}, {"ne", 0x2260},
    {"equiv", 0x2261}, {"le", 0x2264}, {"ge", 0x2265}, {"sub", 0x2282}, {"sup", 0x2283}, {"nsub", 0x2284},
    {"sube", 0x2286}, {"supe", 0x2287}, {"oplus", 0x2295}, {"otimes", 0x2297}, {"perp", 0x22A5},
    {"sdot", 0x22C5},
    // Greek letters
    {"Alpha", 0x391}, {"Beta", 0x392}, {"Gamma", 0x393}, {"Delta", 0x394}, {"Epsilon", 0x395},
    {"Zeta", 0x396}, {"Eta", 0x397}, {"Theta", 0x398}, {"Iota", 0x399}, {"Kappa", 0x39A}, {"Lambda", 0x39B},
    {"Mu", 0x39C}, {"Nu", 0x39D}, {"Xi", 0x39E}, {"Omicron", 0x39F}, {"Pi", 0x3A0}, {"Rho", 0x3A1},
    {"Sigma", 0x3A3}, {"Tau", 0x3A4}, {"Upsilon", 0x3A5}, {"Phi", 0x3A6}, {"Chi", 0x3A7}, {"Psi", 0x3A8},
    {"Omega", 0x3A9}, {"alpha", 0x3B1}, {"beta", 0x3B2}, {"gamma", 0x3B3}, {"delta", 0x3B4},
    {"epsilon", 0x3B5}, {"zeta", 0x3B6}, {"eta", 0x3B7}, {"theta", 0x3B8}, {"iota", 0x3B9},
    {"kappa", 0x3BA}, {"lambda", 0x3BB}, {"mu", 0x3BC}, {"nu", 0x3BD}, {"xi", 0x3BE}, {"omicron", 0x3BF},
    {"pi", 0x3C0}, {"rho", 0x3C1}, {"sigmaf", 0x3C2}, {"sigma", 0x3C3}, {"tau", 0x3C4}, {"upsilon", 0x3C5},
    {"phi", 0x3C6}, {"chi", 0x3C7}, {"psi", 0x3C8}, {"omega", 0x3C9}, {"thetasym", 0x3D1}, {"upsih", 0x3D2},
    {"piv", 0x3D6},
    // Special characters, punctuation, arrows and suits
    {"OElig", 0x152}, {"oelig", 0x153}, {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},
    {"fnof", 0x192}, {"circ", 0x2C6}, {"tilde", 0x2DC}, {"ensp", 0}, {"emsp", 0}, {"thinsp", 0},
    {"zwnj", 0}, {"zwj", 0}, {"lrm", 0}, {"rlm", 0}, {"ndash", 0x2013}, {"mdash", 0x2014},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"bdquo", 0x201E}, {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022}, {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032}, {"Prime", 0x2033}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
    {"oline", 0x203E}, {"euro", 0x20AC}, {"trade", 0x2122}, {"larr", 0x2190}, {"uarr", 0x2191},
    {"rarr", 0x2192}, {"darr", 0x2193}, {"harr", 0x2194}, {"crarr", 0x21B5}, {"lceil", 0x2308},
    {"rceil", 0x2309}, {"lfloor", 0x230A}, {"rfloor", 0x230B}, {"loz", 0x25CA}, {"spades", 0x2660},
    {"clubs", 0x2663}, {"hearts", 0x2665}, {"diams", 0x2666},
});
// clang-format on
static_assert(kReferences.size() == 241);

// Bounds the name scan in referencesIn, so a stray ampersand before a long word costs little. It
// must grow with the table: a name of nine characters would be cut short, miss its semicolon and
// stay undecoded.
constexpr std::size_t kLongestName = 8;  // "thetasym"

using ReferenceSet = std::bitset<kReferences.size()>;

// Maps a name to its place in kReferences, which is also its bit in a ReferenceSet. The map is
// built once, on first use.
const std::unordered_map<std::string_view, std::size_t>& positionByName() {
    static const auto positions = [] {
        std::unordered_map<std::string_view, std::size_t> map;
        for (std::size_t position = 0; position < kReferences.size(); ++position) {
            map.emplace(kReferences[position].name, position);
        }
        return map;
    }();
    return positions;
}

// Plain ASCII ranges keep the test independent of the C locale and turn down the bytes of
// multi-byte UTF-8 characters. Digits are needed for names such as "frac14" and "there4".
bool isNameCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9');
}

ReferenceSet referencesIn(std::string_view text) {
    const auto& positions = positionByName();
    ReferenceSet found;
    // The search goes on one byte after the ampersand, not after the scanned name, so in "&&lt;"
    // the second ampersand still gets its turn.
    for (std::size_t ampersand = text.find('&'); ampersand != std::string_view::npos;
         ampersand = text.find('&', ampersand + 1)) {
        const std::size_t nameStart = ampersand + 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && nameEnd - nameStart < kLongestName &&
               isNameCharacter(text[nameEnd])) {
            ++nameEnd;
        }
        // Skips an ampersand with no name after it, as in "&#39;", a name that runs to the end of
        // the text, and one not closed by a semicolon. "&thetasymx;" is skipped as well: the scan
        // stops after eight characters, at the "x".
        if (nameEnd == nameStart || nameEnd >= text.size() || text[nameEnd] != ';') {
            continue;
        }
        // The lookup is case-sensitive: "&dagger;" and "&Dagger;" are different entries, and
        // "&LT;" is not found.
        if (const auto entry = positions.find(text.substr(nameStart, nameEnd - nameStart));
            entry != positions.end()) {
            found.set(entry->second);
        }
    }
    return found;
}

std::string utf8Encoded(char32_t character) {
    std::string bytes;
    // Zero in the table means that the reference is dropped: "&shy;" or "&zwj;" is replaced by
    // nothing.
    if (character == 0) {
        return bytes;
    }
    // The lead byte carries the high bits and each following byte six more. 0xA9 takes two bytes,
    // C2 A9; 0x20AC takes three, E2 82 AC.
    if (character < 0x80) {
        bytes.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (character >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        // Every referenced character lies in the basic plane.
        bytes.push_back(static_cast<char>(0xE0 | (character >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
    return bytes;
}

std::string referenceText(const NamedReference& reference) {
    std::string text;
    text.reserve(reference.name.size() + 2);
    text.append(1, '&').append(reference.name).append(1, ';');
    return text;
}

// Only an ampersand or a removal can make a new reference out of the text around it.
bool canFormNewReferences(const NamedReference& reference) {
    // The other replacements give neither an ampersand, a semicolon nor a name character, so they
    // cannot complete a reference. A removal can, by joining its neighbours: "&co&nbsp;py;"
    // becomes "&copy;", which is then decoded because "copy" comes later in the table.
    return reference.character == 0 || reference.character == U'&';
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const NamedReference> decodingOrder() {
    return kReferences;
}

void decodeNamedReferences(std::string& text) {
    // Replacing all 241 references in turn would scan the text 241 times. Only the references present can
    // change it, and only a few references can create new ones, so the text is indexed once and again only
    // after such a reference has been replaced. The result is that of the plain sequence.
    ReferenceSet pending = referencesIn(text);
    // The walk ends as soon as nothing is pending, so a text without known references costs one
    // scan and no replacement.
    for (std::size_t position = 0; position < kReferences.size() && pending.any(); ++position) {
        if (!pending.test(position)) {
            continue;
        }
        pending.reset(position);
        const NamedReference& reference = kReferences[position];
        const std::string found = referenceText(reference);
        if (StringReplace::replaceEverywhere(text, found, utf8Encoded(reference.character)) &&
            canFormNewReferences(reference)) {
            pending |= referencesIn(text);
            // References already decoded stay as they are, as in the plain sequence.
            pending &= ReferenceSet().set() << (position + 1);
        }
    }
}

}  // namespace lumesca::HtmlEntities
