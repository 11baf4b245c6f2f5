/*
 * Builds the icon, title and red dot of a grid cell and fills them from an item. init lays them
 * out once, and setup replaces those that have since been detached. setItem uses all three without
 * checking, so init must have run before it. It also reads the type at that moment, so setType has
 * to come first; changing the type later does not redraw the cell.
 */
#include "screens/MainCollectionCell.h"

#include <nlohmann/json.hpp>

#include "platform/os/Bundle.h"
#include "platform/os/PropertyList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr double kMainCellTitleGap = 3;
constexpr double kMainCellTitleHeight = 12;
// In the coordinates of the icon, not the cell: x runs from 47 to 50, the right end of an icon 50
// wide.
constexpr ui::Rect kMainCellRedDotFrame{47, 0, 3, 3};
// Where setup puts an icon it makes again: at the cell's left edge, a little above its top.
constexpr double kMainCellSetupIconTop = -3;

// The image name the shipped icon settings give for `iconName`, or none.
ui::ImagePtr mainCellIconFromSettings(const std::string& iconName) {
    if (iconName.empty()) {
        return nullptr;
    }
    // The property list is read again for each lookup. An unreadable list, a root that is not a
    // dictionary or a value that is not text all give no image.
    const auto path = os::Bundle::main().resourcePath(MainCollectionCell::kIconSettingsName, "plist");
    const auto settings = path ? os::PropertyList::readFile(*path) : std::nullopt;
    if (!settings || !settings->is_object()) {
        return nullptr;
    }
    const auto found = settings->find(iconName);
    return found != settings->end() && found->is_string() ? ui::Image::named(found->get<std::string>())
                                                          : nullptr;
}

}  // namespace

MainCollectionCell::MainCollectionCell(ui::Rect frame) : CollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
}

void MainCollectionCell::init() {
    CollectionViewCell::init();
    const double width = bounds().width();
    // Both the inset and the title's top derive from the width alone. For a cell 60 wide the icon
    // sits at 5, 5 and the title starts at 63.
    const double inset = (width - kIconSide) / 2;
    makeIcon({inset, inset, kIconSide, kIconSide});
    makeTitle({0, width + kMainCellTitleGap, width, kMainCellTitleHeight});
    makeRedDot();
}

void MainCollectionCell::setup() {
    // The icon is checked before the dot because the dot is its subview: a new icon fails the
    // superview test below and so gets a new dot. Replaced views stay blank until the next
    // setItem.
    if (!emotionImageView_ || !emotionImageView_->isDescendantOf(*this)) {
        makeIcon({0, kMainCellSetupIconTop, kIconSide, kIconSide});
    }
    if (!labTitle_ || !labTitle_->isDescendantOf(*this)) {
        makeTitle({0, kIconSide, bounds().width(), kMainCellTitleHeight});
    }
    if (!viewRedDot_ || viewRedDot_->superview() != emotionImageView_) {
        makeRedDot();
    }
}

void MainCollectionCell::makeIcon(ui::Rect frame) {
    emotionImageView_ = ui::make<ui::ImageView>(frame);
    contentView()->addSubview(emotionImageView_);
}

void MainCollectionCell::makeTitle(ui::Rect frame) {
    labTitle_ = ui::make<ui::Label>(frame);
    labTitle_->setNumberOfLines(1);
    labTitle_->setTextColor(ui::Color::darkGray());
    labTitle_->setFont(ui::Font::system(12));
    labTitle_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(labTitle_);
}

void MainCollectionCell::makeRedDot() {
    viewRedDot_ = ui::make<ui::View>(kMainCellRedDotFrame);
    viewRedDot_->setBackgroundColor(ui::Color::red());
    // Half the side, 1.5 here, turns the square into a circle.
    viewRedDot_->setCornerRadius(kMainCellRedDotFrame.width() / 2);
    viewRedDot_->setHidden(true);
    emotionImageView_->addSubview(viewRedDot_);
}

void MainCollectionCell::setItem(std::shared_ptr<CollectionItem> item) {
    item_ = std::move(item);
    if (!item_) {
        emotionImageView_->setImage(nullptr);
        labTitle_->setText({});
        // A filler must not keep the dot of the entry the cell showed before.
        viewRedDot_->setHidden(true);
        return;
    }
    viewRedDot_->setHidden(!item_->bHasNewMsg);
    emotionImageView_->setImage(type_ == kPackageIconType ? ui::Image::named(item_->iconName)
                                                          : mainCellIconFromSettings(item_->iconName));
    labTitle_->setText(item_->itemTitle);
}

}  // namespace lumesca
