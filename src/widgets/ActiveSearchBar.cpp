/*
 * Connects a search bar to an observer that acts as its delegate and forwards the text to the
 * bar's results updater. Start of editing, typing and cancel all meet in report, which runs the
 * change block; the block made by the bar then looks up the updater at that moment. The updater
 * may therefore be set or replaced after the bar is built.
 */
#include "widgets/ActiveSearchBar.h"

#include "platform/ui/TextField.h"

namespace lumesca {

// ---- ActiveSearchObserve ----

std::shared_ptr<ActiveSearchObserve> ActiveSearchObserve::initWithChangeBlock(ChangeBlock changeBlock) {
    return std::make_shared<ActiveSearchObserve>(std::move(changeBlock));
}

bool ActiveSearchObserve::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
    searchBar.setShowsCancelButton(true);
    // A plain search bar can use this delegate too; it just has no `active` flag to set.
    if (auto* bar = dynamic_cast<ActiveSearchBar*>(&searchBar)) {
        bar->active = true;
    }
    report(searchBar.text());
    return true;
}

void ActiveSearchObserve::textDidChange(ui::SearchBar&, const std::string& text) {
    report(text);
}

void ActiveSearchObserve::cancelButtonClicked(ui::SearchBar& searchBar) {
    searchBar.setShowsCancelButton(false);
    searchBar.setText("");
    searchBar.resignFirstResponder();
    if (auto* bar = dynamic_cast<ActiveSearchBar*>(&searchBar)) {
        bar->active = false;
    }
    // Reported last, so an updater that looks at the bar finds it already inactive and empty.
    report(searchBar.text());
}

void ActiveSearchObserve::report(const std::string& text) const {
    if (changeBlock) {
        changeBlock(text);
    }
}

// ---- ActiveSearchBar ----

std::shared_ptr<ActiveSearchBar> ActiveSearchBar::initWithFrame(ui::Rect frame) {
    return ui::make<ActiveSearchBar>(frame);
}

void ActiveSearchBar::init() {
    ui::SearchBar::init();
    searchField()->setReturnKeyType(ui::ReturnKeyType::Done);
    setDelegate(observe());
}

const std::shared_ptr<ActiveSearchObserve>& ActiveSearchBar::observe() {
    if (!observe_) {
        observe_ = ActiveSearchObserve::initWithChangeBlock(
            [weak = std::weak_ptr<ActiveSearchBar>(selfAs(this))](const std::string& text) {
                const auto bar = weak.lock();
                if (!bar) {
                    return;
                }
                if (const auto updater = bar->searchResultsUpdater.lock()) {
                    updater->updateSearchResultsForActiveSearchText(text);
                }
            });
    }
    return observe_;
}

}  // namespace lumesca
