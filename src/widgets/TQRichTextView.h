#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "widgets/TQRichTextBaseRun.h"

namespace lumesca {

class TQRichTextView;

// Told of touches on the label's touchable runs; every operation is optional.
class TQRichTextViewDelegate {
  public:
    virtual ~TQRichTextViewDelegate() = default;
    virtual void richTextView_touchBeginRun(TQRichTextView& /*view*/,
                                            const std::shared_ptr<TQRichTextBaseRun>& /*run*/) {}
    virtual void richTextView_touchEndRun(TQRichTextView& /*view*/,
                                          const std::shared_ptr<TQRichTextBaseRun>& /*run*/) {}
    // Declared for delegates; the label never sends it.
    virtual void richTextViewLongPressed(TQRichTextView& /*view*/) {}
};

// A label for messages and comments: the text wraps to the label's width, bracketed image names ("[57]")
// are drawn as inline pictures, and web addresses are drawn blue and underlined and report touches.
// Optionally the name before the first ":" is drawn in the name colour. The label does not measure itself:
// cells size it with FontSizeUtil.
//
// Every change of text, font, colour or line spacing asks for a redraw, which happens at the next layout
// pass (or drawRect); each drawing analyses the text again and rebuilds the touchable places, so touches
// always refer to the last drawing. Main thread only.
class TQRichTextView : public ui::View {
  public:
    // One touchable place of the last drawing, in the label's own coordinates.
    struct RunPlace {
        ui::Rect rect;
        std::shared_ptr<TQRichTextBaseRun> run;
    };

    static ui::Color nameColor();

    using View::View;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const ui::Font& font() const { return font_; }
    void setFont(const ui::Font& font);
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(const ui::Color& color);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    bool bShowName() const { return showName_; }
    void setBShowName(bool show) { showName_ = show; }
    std::shared_ptr<TQRichTextViewDelegate> delegage() const { return delegate_.lock(); }
    void setDelegage(std::weak_ptr<TQRichTextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Runs, touchable places and analysed text of the last analysis and drawing.
    const TQRichTextRuns& richTextRunsArray() const { return runs_; }
    const std::vector<RunPlace>& richTextRunRectDic() const { return places_; }
    const std::string& textAnalyzed() const { return textAnalyzed_; }
    // What the last drawing put on screen: lines of glyphs and the pictures drawn.
    const TQRichTextDrawing& drawing() const { return drawing_; }

    // Analyses `text` (emoji pass, then web-address pass), refilling the runs; returns the analysed text.
    std::string analyzeText(std::string_view text);

    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    // Analyses the text and draws it within the bounds.
    void drawRect(const ui::Rect& rect);

    // A person's finger at `location` (the label's coordinates) going down and coming up. Touches stop at
    // the label.
    virtual void touchesBegan_withEvent(ui::Point location);
    virtual void touchesEnded_withEvent(ui::Point location);

    void layoutSubviews() override;
    void drawContent(ui::Canvas& canvas) const override;
    std::string displayedText() const override { return text_; }

  protected:
    // Tells the delegate of each touchable place under `location`.
    void reportRunsAt(ui::Point location, bool began);

  private:
    std::string text_;
    ui::Font font_ = ui::Font::system(12);
    ui::Color textColor_ = ui::Color::black();
    float lineSpacing_ = 1.5f;
    bool showName_ = false;
    std::weak_ptr<TQRichTextViewDelegate> delegate_;

    TQRichTextRuns runs_;
    std::vector<RunPlace> places_;
    std::string textAnalyzed_;
    TQRichTextDrawing drawing_;
    bool needsDisplay_ = true;
    ui::Size drawnSize_;
};

}  // namespace lumesca
