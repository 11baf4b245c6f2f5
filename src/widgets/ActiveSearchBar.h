#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/SearchBar.h"

namespace lumesca {

// Told the search text after every change, the start of editing and a cancel included.
class ActiveSearchResultsUpdating {
  public:
    virtual ~ActiveSearchResultsUpdating() = default;
    virtual void updateSearchResultsForActiveSearchText(const std::string& text) = 0;
};

// The search bar's delegate: passes each text to its change callback and runs the cancel button.
class ActiveSearchObserve : public ui::SearchBarDelegate {
  public:
    using ChangeBlock = std::function<void(const std::string& text)>;

    explicit ActiveSearchObserve(ChangeBlock changeBlock) : changeBlock(std::move(changeBlock)) {}
    static std::shared_ptr<ActiveSearchObserve> initWithChangeBlock(ChangeBlock changeBlock);

    // Shows the cancel button, marks the bar active and reports the text; editing may begin.
    bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    // Hides the cancel button, clears the text, drops the keyboard, marks the bar inactive and reports "".
    void cancelButtonClicked(ui::SearchBar& searchBar) override;

    ChangeBlock changeBlock;

  private:
    void report(const std::string& text) const;
};

// A search bar that reports every change of its text to `searchResultsUpdater`, with the Done key as its
// return key; `active` holds from the start of editing until cancel. Main thread only.
class ActiveSearchBar : public ui::SearchBar {
  public:
    using ui::SearchBar::SearchBar;
    static std::shared_ptr<ActiveSearchBar> initWithFrame(ui::Rect frame);
    void init() override;

    const std::shared_ptr<ActiveSearchObserve>& observe();

    bool active = false;
    std::weak_ptr<ActiveSearchResultsUpdating> searchResultsUpdater;

  private:
    std::shared_ptr<ActiveSearchObserve> observe_;
};

}  // namespace lumesca
