#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

class SingleCoachCollectionDelegate {
  public:
    virtual ~SingleCoachCollectionDelegate() = default;
    // The section view's tag.
    virtual void TouchUpRightBtnofView(int tag) = 0;
    virtual void TouchItem_ofView(int index, int tag) = 0;
};

// A titled section of recommended resources, two a row, with an optional button at the right of its title
// line. It sizes its own height to its grid. Main thread only.
class SingleCoachCollectionView : public ui::View,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
  public:
    static constexpr const char* kBarColor = "00A67E";
    static constexpr std::size_t kRecommendationCount = 4;

    // The section's data from a "getComboPager" reply: "RECOMMEND" the title, "MORE" the button name, and
    // "LIST" the first four "recommendations", each with its picture, lecturers, name, id and parent id.
    static nlohmann::json sectionInfo(const nlohmann::json& reply, const std::string& title,
                                      const std::string& buttonName);

    SingleCoachCollectionView(ui::Rect frame, nlohmann::json items, std::string title,
                              std::string buttonName);
    static std::shared_ptr<SingleCoachCollectionView> initWithFrame_withDataSource_withTitle_withBtnName(
        ui::Rect frame, const nlohmann::json& items, const std::string& title, const std::string& buttonName);
    void init() override;

    std::weak_ptr<SingleCoachCollectionDelegate> delegate;
    const nlohmann::json& arrItems() const { return arrItems_; }
    ui::Size cellSize() const { return cellSize_; }
    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::Button>& btnParam() const { return btnParam_; }
    const std::shared_ptr<ui::CollectionView>& collection() const { return collection_; }

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;

  private:
    nlohmann::json arrItems_;
    std::string title_;
    std::string buttonName_;
    ui::Size cellSize_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::Button> btnParam_;
    std::shared_ptr<ui::CollectionView> collection_;
};

}  // namespace lumesca
