/*
 * Plain values that describe how a paragraph is laid out, comparable field by field; the defaults
 * add no spacing or indent and set no height limit.
 */
#pragma once

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double maximumLineHeight = 0;  // 0: no limit
    double firstLineHeadIndent = 0;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    bool operator==(const ParagraphStyle&) const = default;
};

}  // namespace ui
