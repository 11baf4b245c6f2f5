#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Button;
class Label;
class TabBarItem;

// The strip of tabs: one button per item, with the item's badge; a tap reports the tab's index.
class TabBar : public View {
  public:
    static constexpr double kHeight = 49;

    using View::View;

    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setSelectedIndex(std::size_t index);
    std::size_t selectedIndex() const { return selected_; }
    void setSelectionHandler(std::function<void(std::size_t)> handler) { onSelect_ = std::move(handler); }

    std::shared_ptr<Button> buttonAt(std::size_t index) const;
    // The badge label of a tab; hidden when its item has no badge.
    std::shared_ptr<Label> badgeAt(std::size_t index) const;

    void layoutSubviews() override;

  private:
    void rebuild();
    void refresh();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<Label>> badges_;
    std::size_t selected_ = 0;
    std::function<void(std::size_t)> onSelect_;
};

}  // namespace ui
