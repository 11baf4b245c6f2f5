/*
 * Builds and fills a cell for one recommended resource, with a picture on top and the name and
 * lecturers below it. init creates the three views once from the cell's size.
 * CreateMainCollectionCell_Name_title then only swaps their content, so it needs init to have run
 * first, while lecturerText shortens the lecturer list on its own.
 */
#include "courseshop/SingleCoachCollectionViewCell.h"

#include <vector>

#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

// Exceeds the two labels' 40 + 20, which leaves 20 points empty under the lecturers.
constexpr double kCoachCellTextRoom = 80;
constexpr double kCoachCellNameHeight = 40;
constexpr double kCoachCellAuthorHeight = 20;
constexpr std::size_t kCoachCellNamesShown = 3;

}  // namespace

SingleCoachCollectionViewCell::SingleCoachCollectionViewCell(ui::Rect frame)
    : CollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
}

void SingleCoachCollectionViewCell::init() {
    CollectionViewCell::init();
    const double width = bounds().width();
    // A cell 200 high gets a 120 picture, the name from 120 and the lecturers from 160 to 180.
    // Below 80 the picture shrinks to zero height instead of going negative.
    const double pictureHeight = std::max(0.0, bounds().height() - kCoachCellTextRoom);
    picture_ =
        ui::make<RemoteImageView>(ui::Rect{0, 0, width, pictureHeight}, ui::Image::named(kPlaceholderImage));
    contentView()->addSubview(picture_);
    nameLabel_ = ui::make<ui::Label>(ui::Rect{0, pictureHeight, width, kCoachCellNameHeight});
    nameLabel_->setNumberOfLines(0);
    nameLabel_->setFont(ui::Font::system(14));
    nameLabel_->setTextColor(ui::Color::darkGray());
    contentView()->addSubview(nameLabel_);
    authorLabel_ =
        ui::make<ui::Label>(ui::Rect{0, pictureHeight + kCoachCellNameHeight, width, kCoachCellAuthorHeight});
    authorLabel_->setFont(ui::Font::system(12));
    authorLabel_->setTextColor(ui::Color::rgb(53, 195, 169));
    contentView()->addSubview(authorLabel_);
}

std::string SingleCoachCollectionViewCell::lecturerText(const std::string& authors) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t comma; (comma = authors.find(',', start)) != std::string::npos; start = comma + 1) {
        names.push_back(authors.substr(start, comma - start));
    }
    // The piece after the last comma has no comma to end it, so it is added here. Even empty input
    // therefore gives one (empty) name, and the result is the bare prefix.
    names.push_back(authors.substr(start));
    if (names.size() <= kCoachCellNamesShown) {
        return "主讲人:" + authors;
    }
    // Reached only with four or more names, so the three indexes exist: "A,B,C,D" becomes
    // "主讲人:A,B,C等".
    return "主讲人:" + names[0] + "," + names[1] + "," + names[2] + "等";
}

void SingleCoachCollectionViewCell::CreateMainCollectionCell_Name_title(const std::string& imageUrl,
                                                                        const std::string& authors,
                                                                        const std::string& title) {
    picture_->setImageForAllSDK_withDefaultImage(net::URL::withString(imageUrl),
                                                 ui::Image::named(kPlaceholderImage));
    nameLabel_->setText(title);
    authorLabel_->setText(lecturerText(authors));
}

}  // namespace lumesca
