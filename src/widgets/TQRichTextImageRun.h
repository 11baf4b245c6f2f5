#pragma once

#include "widgets/TQRichTextBaseRun.h"

namespace lumesca {

// A run drawn as a picture: its stretch of the text becomes one space that reserves the picture's room,
// a little larger than the font's line (the font's ascender and descender, each taken 1.1 times).
class TQRichTextImageRun : public TQRichTextBaseRun {
  public:
    void replaceTextWithAttributedString(TQRichTextAttributedString& text) override;

    // The reserved room, from `originalFont`: above the baseline, below it (negative), and across.
    double ascent() const;
    double descent() const;
    double width() const;

  protected:
    TQRichTextImageRun() = default;

    // Whether the run's stretch is already the one space it becomes, so that only its attributes change.
    virtual bool standsOnItsSpace() const { return false; }
};

}  // namespace lumesca
