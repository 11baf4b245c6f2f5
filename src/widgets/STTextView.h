#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextRange.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace lumesca {

// Hears the editing events of an STTextView's text view. Every operation is optional; a should-change
// answer of nothing leaves the decision to the length limit.
class STTextViewDelegate {
  public:
    virtual ~STTextViewDelegate() = default;
    virtual std::optional<bool> textViewShouldChangeText(ui::TextView&, ui::TextRange /*range*/,
                                                         const std::string& /*replacement*/) {
        return std::nullopt;
    }
    virtual bool textViewShouldBeginEditing(ui::TextView&) { return true; }
    virtual bool textViewShouldEndEditing(ui::TextView&) { return true; }
    virtual void textViewDidBeginEditing(ui::TextView&) {}
    virtual void textViewDidEndEditing(ui::TextView&) {}
    virtual void textViewDidChange(ui::TextView&) {}
    virtual void textViewDidChangeSelection(ui::TextView&) {}
};

// A text editor with a placeholder shown while it is empty, an optional length limit in UTF-16 units
// (negative: none) and a callback after every change. Text and look are those of its editable text view.
// Main thread only.
class STTextView : public ui::View, public ui::TextViewDelegate {
  public:
    using TextDidChangeBlock = std::function<void(ui::TextView& textView)>;

    // A paste may run this far past the limit before it is cut at once instead of after the change.
    static constexpr std::int64_t kPasteSlack = 10;

    using ui::View::View;
    void init() override;
    void layoutSubviews() override;

    std::string text() const;
    void setText(const std::string& text);
    const ui::Font& font() const;
    void setFont(const ui::Font& font);
    // The placeholder view's colour: the editable view above it stays clear.
    void setPlaceholderBackgroundColor(std::optional<ui::Color> color);
    void setPlaceholder(std::string placeholder);
    const std::string& placeholder() const { return placeholder_; }
    void setMaxLength(std::int64_t maxLength) { maxLength_ = maxLength; }
    std::int64_t maxLength() const { return maxLength_; }
    void setTextDidChangeBlock(TextDidChangeBlock block) { textDidChangeBlock_ = std::move(block); }
    void setDelegate(std::weak_ptr<STTextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool resignFirstResponder() override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::TextView>& placeholderTextView() const { return placeholderTextView_; }

    // ---- The editable view's delegate ----
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range,
                          const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool textViewShouldEndEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void textViewDidChangeSelection(ui::TextView& textView) override;

  private:
    void refreshPlaceholder();
    void notifyChange();

    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::TextView> placeholderTextView_;
    std::string placeholder_;
    std::int64_t maxLength_ = -1;
    TextDidChangeBlock textDidChangeBlock_;
    std::weak_ptr<STTextViewDelegate> delegate_;
};

}  // namespace lumesca
