#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/TextRange.h"

// UTF-8 text addressed in UTF-16 code units: the one helper set for ranges, limits, selections and marked
// text. No helper ever splits a surrogate pair: ranges are widened to whole characters, prefixes shrink.
namespace ui::utf16 {

std::size_t length(std::string_view text);

// Clamps `range` to the text and widens each end that falls inside a surrogate pair.
TextRange wholeCharacters(std::string_view text, TextRange range);

// The text of `range` (after wholeCharacters).
std::string substring(std::string_view text, TextRange range);

// At most `units` UTF-16 units from the start, dropping a character that would be cut in half.
std::string prefix(std::string_view text, std::size_t units);

// `text` with `range` (after wholeCharacters) replaced by `replacement`.
std::string replace(std::string_view text, TextRange range, std::string_view replacement);

// Byte offset in `text` of the UTF-16 index (clamped to the end).
std::size_t utf8Offset(std::string_view text, std::size_t index);

// The first occurrence of `needle` at or after `from`, in UTF-16 units; notFound when absent.
TextRange find(std::string_view text, std::string_view needle, std::size_t from = 0);

// A place between two characters of a UTF-8 text, as a UTF-16 index and a byte offset. Bytes that are no
// UTF-8 count as one unit per maximal ill-formed sequence, as length counts them.
struct Position {
    std::size_t index = 0;
    std::size_t offset = 0;
    bool operator==(const Position&) const = default;
};

// The place at the start of the character holding UTF-16 unit `index` (the end of the text past it),
// walked to from `known`, a place of the same text: a known place near `index` makes it cheap whatever the
// length of the text.
Position characterStart(std::string_view text, std::size_t index, Position known);

// The place after the character that starts at `start` (`start` itself at the end of the text).
Position nextCharacter(std::string_view text, Position start);

// Whether every byte of `text` is part of well-formed UTF-8, with its UTF-16 length.
struct Encoding {
    std::size_t length = 0;
    bool wellFormed = true;
};
Encoding encodingOf(std::string_view text);

}  // namespace ui::utf16
