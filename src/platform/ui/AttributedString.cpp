/*
 * Keeps UTF-8 text beside a list of attribute runs counted in UTF-16 units, and holds the two in
 * step through edits. Incoming ranges go through placesOf, which clamps them and yields unit
 * indexes together with byte offsets. Attribute changes and edits cut the runs at the range's
 * ends, work on whole runs and finish with mergeRuns. Insertion, appending and deletion all come
 * down to replaceCharacters, which updates text, runs, length and the remembered edit place
 * together. For measuring, the runs become glyphs that TextMetrics lays out.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Utf16Text.h"

namespace ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    const auto encoding = utf16::encodingOf(text_);
    length_ = encoding.length;
    wellFormed_ = encoding.wellFormed;
    // Empty text gets no run, whatever attributes came with it, so it compares equal to a
    // default-constructed string.
    if (length_ > 0) {
        runs_.push_back({{0, length_}, std::move(attributes)});
    }
}

AttributedString AttributedString::attachment(TextAttachment attachment) {
    TextAttributes attributes;
    attributes.attachment = std::move(attachment);
    // U+FFFC takes three bytes but one UTF-16 unit, so the result has length 1 and a single run
    // carrying the picture.
    return AttributedString(std::string(kAttachmentCharacter), std::move(attributes));
}

utf16::Position AttributedString::knownPlaceNear(std::size_t index) const {
    const auto distance = [index](const utf16::Position& place) {
        // Both indexes are unsigned, so the smaller is taken from the larger; a plain difference
        // could wrap to a huge distance.
        return place.index > index ? place.index - index : index - place.index;
    };
    utf16::Position nearest;
    for (const utf16::Position& place : {lastEdit_, utf16::Position{length_, text_.size()}}) {
        // With length 1000, the last edit ending at 600 and index 590, the distances are 590 from
        // the start, 10 and 410, so the search sets out from the last edit.
        if (distance(place) < distance(nearest)) {
            nearest = place;
        }
    }
    return nearest;
}

AttributedString::Places AttributedString::placesOf(TextRange range) const {
    const std::size_t start = std::min(range.location, length_);
    // The length is cut to what remains before it is added, so a huge length means "to the end"
    // and cannot overflow. With 10 units, {8, 5} gives start 8 and end 8 + min(5, 2) = 10.
    const std::size_t end = start + std::min(range.length, length_ - start);
    const utf16::Position first = utf16::characterStart(text_, start, knownPlaceNear(start));
    if (end == start) {
        // An insertion point inside a pair moves to its start rather than swallowing the character.
        return {first, first};
    }
    const utf16::Position last = utf16::characterStart(text_, end, first);
    // An end inside a pair moves past it, while a start inside one has moved back. For a pair at
    // units 4 and 5, {4, 1} ends at 5, whose character starts at 4, so the end becomes 6.
    return {first, last.index < end ? utf16::nextCharacter(text_, last) : last};
}

TextRange AttributedString::wholeCharacters(TextRange range) const {
    const Places places = placesOf(range);
    return {places.start.index, places.end.index - places.start.index};
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
    for (const auto& run : runs_) {
        if (run.range.contains(index)) {
            return run.attributes;
        }
    }
    return {};
}

std::vector<TextAttachment> AttributedString::attachments() const {
    std::vector<TextAttachment> found;
    for (const auto& run : runs_) {
        if (run.attributes.attachment) {
            for (std::size_t i = 0; i < run.range.length; ++i) {
                found.push_back(*run.attributes.attachment);
            }
        }
    }
    return found;
}

// Makes `index` a run boundary without changing what any character carries. An index already on a
// boundary, or past the end, leaves the runs alone.
void AttributedString::splitAt(std::size_t index) {
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        if (index > it->range.location && index < it->range.end()) {
            // The tail is built before the run is shortened, since its length comes from the old
            // end. Splitting [0, 10) at 4 gives [0, 4) and [4, 10).
            Run tail{{index, it->range.end() - index}, it->attributes};
            it->range.length = index - it->range.location;
            // Inserting invalidates `it`, so the function returns at once; the runs do not
            // overlap, so no other run can hold the index.
            runs_.insert(it + 1, std::move(tail));
            return;
        }
    }
}

// Drops empty runs and joins neighbours with equal attributes. Equality compares run lists, so the
// same text cut differently would otherwise count as different.
void AttributedString::mergeRuns() {
    // In place: the runs only ever shrink, and growing a second vector run by run copied every run's
    // attributes again at each reallocation.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        Run& run = runs_[index];
        if (run.range.length == 0) {
            continue;
        }
        if (kept > 0 && runs_[kept - 1].attributes == run.attributes) {
            runs_[kept - 1].range.length += run.range.length;
        } else {
            // A run already in its slot stays put, because moving it onto itself could lose its
            // attributes.
            if (kept != index) {
                runs_[kept] = std::move(run);
            }
            ++kept;
        }
    }
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept), runs_.end());
}

// Applies `change` to the characters in the range. After the two splits each run lies wholly
// inside or outside it: for one run of 10 and the range {3, 4}, the runs become [0, 3), [3, 7) and
// [7, 10), and the middle one changes. Merging comes last, as the change may have made neighbours
// equal.
template <class Change>
void AttributedString::changeAttributes(TextRange range, Change change) {
    const TextRange whole = wholeCharacters(range);
    if (whole.length == 0) {
        return;
    }
    splitAt(whole.location);
    splitAt(whole.end());
    for (auto& run : runs_) {
        if (run.range.location >= whole.location && run.range.end() <= whole.end()) {
            change(run.attributes);
        }
    }
    mergeRuns();
}

// Replaces the whole set, so a link or attachment already there is lost unless `attributes`
// carries it. The add functions below each write one field and leave the rest.
void AttributedString::setAttributes(TextRange range, const TextAttributes& attributes) {
    changeAttributes(range, [&](TextAttributes& target) { target = attributes; });
}

void AttributedString::addFont(TextRange range, const Font& font) {
    changeAttributes(range, [&](TextAttributes& target) { target.font = font; });
}

void AttributedString::addForegroundColor(TextRange range, const Color& color) {
    changeAttributes(range, [&](TextAttributes& target) { target.foregroundColor = color; });
}

void AttributedString::addBackgroundColor(TextRange range, const Color& color) {
    changeAttributes(range, [&](TextAttributes& target) { target.backgroundColor = color; });
}

void AttributedString::addStrikethrough(TextRange range, bool on) {
    changeAttributes(range, [&](TextAttributes& target) { target.strikethrough = on; });
}

void AttributedString::addParagraphStyle(TextRange range, const ParagraphStyle& style) {
    changeAttributes(range, [&](TextAttributes& target) { target.paragraphStyle = style; });
}

void AttributedString::addLink(TextRange range, std::string link) {
    // The link is copied, not moved, because this runs once for each run in the range.
    changeAttributes(range, [&](TextAttributes& target) { target.link = link; });
}

void AttributedString::append(const AttributedString& other) {
    insert(length_, other);
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    append(AttributedString(std::string(text), attributes));
}

// The empty range goes through placesOf too: an index past the end appends, and one inside a pair
// inserts before it.
void AttributedString::insert(std::size_t index, const AttributedString& other) {
    replaceCharacters({index, 0}, other);
}

// Builds the new run list in three steps: runs before the range, the replacement's runs moved to
// its place, then the runs after it. Runs inside the range match none of these and so disappear.
void AttributedString::replaceCharacters(TextRange range, const AttributedString& replacement) {
    const Places places = placesOf(range);
    const TextRange whole{places.start.index, places.end.index - places.start.index};
    splitAt(whole.location);
    splitAt(whole.end());
    std::vector<Run> runs;
    for (auto& run : runs_) {
        if (run.range.end() <= whole.location) {
            runs.push_back(run);
        }
    }
    for (const auto& run : replacement.runs_) {
        runs.push_back({{run.range.location + whole.location, run.range.length}, run.attributes});
    }
    // Signed, since the text may shrink: replacing 5 units by 2 gives -3, and a run at 8 moves to
    // 5.
    const std::ptrdiff_t shift =
        static_cast<std::ptrdiff_t>(replacement.length_) - static_cast<std::ptrdiff_t>(whole.length);
    for (auto& run : runs_) {
        if (run.range.location >= whole.end() && run.range.length > 0) {
            run.range.location =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.range.location) + shift);
            runs.push_back(std::move(run));
        }
    }
    if (wellFormed_ && replacement.wellFormed_) {
        // In place, between the places found: a long text edited key by key is never walked whole.
        text_.replace(places.start.offset, places.end.offset - places.start.offset, replacement.text_);
        lastEdit_ = {whole.location + replacement.length_, places.start.offset + replacement.text_.size()};
    } else {
        // The text is rewritten as a whole here, so byte offsets found earlier may no longer fit,
        // and the remembered edit place goes back to the start.
        text_ = utf16::replace(text_, whole, replacement.text_);
        wellFormed_ = true;
        lastEdit_ = {};
    }
    // Counted rather than walked again: a long text edited key by key would be walked once per key.
    length_ = length_ - whole.length + replacement.length_;
    runs_ = std::move(runs);
    // Joins the replacement to neighbours with equal attributes, so typing in one style does not
    // add a run per key.
    mergeRuns();
}

void AttributedString::deleteCharacters(TextRange range) {
    replaceCharacters(range, AttributedString());
}

AttributedString AttributedString::substring(TextRange range) const {
    const Places places = placesOf(range);
    const TextRange whole{places.start.index, places.end.index - places.start.index};
    AttributedString out;
    if (wellFormed_) {
        out.text_ = text_.substr(places.start.offset, places.end.offset - places.start.offset);
    } else {
        out.text_ = utf16::substring(text_, whole);
    }
    out.length_ = whole.length;
    for (const auto& run : runs_) {
        // Each run is clipped to the range and renumbered from its start: a run [2, 8) under the
        // range [5, 12) becomes {0, 3}. Runs outside give start >= end and are skipped.
        const std::size_t start = std::max(run.range.location, whole.location);
        const std::size_t end = std::min(run.range.end(), whole.end());
        if (start < end) {
            out.runs_.push_back({{start - whole.location, end - start}, run.attributes});
        }
    }
    return out;
}

std::vector<TextMetrics::Glyph> AttributedString::glyphs(const Font& defaultFont,
                                                         std::size_t firstUtf16Index) const {
    std::vector<TextMetrics::Glyph> glyphs;
    utf16::Position runStart;
    for (const auto& run : runs_) {
        const Font& font = run.attributes.font ? *run.attributes.font : defaultFont;
        // Runs cover the text in order, so each one's bytes are found from where the one before ended.
        const utf16::Position runEnd = utf16::characterStart(text_, run.range.end(), runStart);
        auto runGlyphs = TextMetrics::glyphs(
            std::string_view(text_).substr(runStart.offset, runEnd.offset - runStart.offset), font,
            firstUtf16Index + run.range.location);
        runStart = runEnd;
        if (const auto& attachment = run.attributes.attachment) {
            // Only the width decides: bounds with zero width take the image's whole size, even if
            // a height is set.
            const Size size = attachment->bounds.size.width > 0 || attachment->image == nullptr
                                  ? attachment->bounds.size
                                  : attachment->image->size();
            // Equal attachments side by side share one run, so each glyph of the run gets the
            // picture's width. The line is never lower than the font's own height.
            for (auto& glyph : runGlyphs) {
                glyph.advance = size.width;
                glyph.lineHeight = std::max(size.height, TextMetrics::lineHeight(font));
            }
        }
        if (glyphs.empty()) {
            // Most text is one run: its glyphs are the text's, not a copy of them.
            glyphs = std::move(runGlyphs);
        } else {
            glyphs.insert(glyphs.end(), runGlyphs.begin(), runGlyphs.end());
        }
    }
    return glyphs;
}

double AttributedString::lineSpacing() const {
    // Starting from zero means runs without a paragraph style add nothing and a negative spacing
    // is ignored.
    double spacing = 0;
    for (const auto& run : runs_) {
        if (run.attributes.paragraphStyle) {
            spacing = std::max(spacing, run.attributes.paragraphStyle->lineSpacing);
        }
    }
    return spacing;
}

TextMetrics::Layout AttributedString::layout(double maxWidth, const Font& defaultFont, int maxLines) const {
    return TextMetrics::layout(glyphs(defaultFont), maxWidth, maxLines, lineSpacing(),
                               TextMetrics::lineHeight(defaultFont));
}

// Only the width limits the layout, so the returned height may exceed maxSize.height.
Rect AttributedString::boundingRect(Size maxSize, const Font& defaultFont) const {
    const Size size = layout(maxSize.width, defaultFont).size;
    return {0, 0, size.width, size.height};
}

}  // namespace ui
