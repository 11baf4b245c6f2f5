/*
 * Joins a text field and a cancel button in one view that can stand wherever a TextInput is
 * expected. Focus, return and responder calls go straight to the inner field, while typing and
 * deleting have bodies of their own. The bar is also the delegate type its field needs, so editing
 * events come back to it and can be told to the SearchBarDelegate with the bar as sender.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class SearchBar;

// Questions answer true and notifications do nothing by default, so a delegate overrides just what
// it cares about.
class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual bool shouldChangeText(SearchBar&, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

// A search field with an optional cancel button; the field's edits are reported as the search bar's.
class SearchBar : public View, public TextInput, private TextFieldDelegate {
  public:
    static constexpr double kHeight = 44;

    using View::View;
    void init() override;

    std::string text() const;
    void setText(std::string text);
    std::string placeholder() const;
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows);
    // Held weakly: the bar does not keep its delegate alive, and delegate() gives null once that
    // object is gone.
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<TextField>& searchField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

    // The inherited constructors leave field_ null and the forwarding calls dereference it
    // unchecked, so they need field_ to be set first.
    bool focus() override { return field_->focus(); }
    void typeText(std::string_view text) override;
    void deleteBackward() override;
    // The keyboard's search key.
    void pressReturn() override { field_->pressReturn(); }
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }

    void layoutSubviews() override;

  private:
    // Reachable through the TextFieldDelegate interface alone, which is inherited privately so
    // that outside code cannot call the bar as one.
    bool textFieldShouldBeginEditing(TextField&) override;
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool shouldChangeCharacters(TextField&, TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(TextField&) override;
    void reportChange();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    bool showsCancel_ = false;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

}  // namespace ui
