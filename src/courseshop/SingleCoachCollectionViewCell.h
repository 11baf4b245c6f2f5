#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class Label;
}

namespace lumesca {

class RemoteImageView;

// One recommended resource: its picture, its name and its lecturers.
class SingleCoachCollectionViewCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "SingleCoachCollectionViewCell";
    static constexpr const char* kPlaceholderImage = "app_one.jpg";

    explicit SingleCoachCollectionViewCell(ui::Rect frame);
    void init() override;

    void CreateMainCollectionCell_Name_title(const std::string& imageUrl, const std::string& authors,
                                             const std::string& title);
    // "主讲人:<names>", the first three names and "等" when there are four or more.
    static std::string lecturerText(const std::string& authors);

    const std::shared_ptr<RemoteImageView>& picture() const { return picture_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }

  private:
    std::shared_ptr<RemoteImageView> picture_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
};

}  // namespace lumesca
