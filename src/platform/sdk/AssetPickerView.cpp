// The picker's screen: a bar with cancel, title and done over a grid of the album's shown items.

#include "platform/sdk/AssetPickerController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace sdk {
namespace {

constexpr double kAssetPickerBarHeight = 64;
constexpr double kAssetPickerBarButtonWidth = 64;
constexpr int kAssetPickerColumns = 4;
constexpr double kAssetPickerSpacing = 4;
constexpr double kAssetPickerSelectedBorder = 3;

std::shared_ptr<ui::Button> assetPickerBarButton(const char* title, double x) {
    auto button = ui::make<ui::Button>(
        ui::Rect{x, kAssetPickerBarHeight - 44, kAssetPickerBarButtonWidth, 44});
    button->setTitle(title);
    button->setTitleColor(ui::Color::hex("#007AFF"));
    return button;
}

}  // namespace

void AssetPickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::white());

    auto bar = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), kAssetPickerBarHeight});
    bar->setBackgroundColor(ui::Color::hex("#F8F8F8"));
    auto title = ui::make<ui::Label>(ui::Rect{kAssetPickerBarButtonWidth, kAssetPickerBarHeight - 44,
                                              screen.width() - 2 * kAssetPickerBarButtonWidth, 44});
    title->setText("相册");
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    const std::weak_ptr<AssetPickerController> weak = selfAs(this);
    auto cancelButton = assetPickerBarButton("取消", 0);
    cancelButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto picker = weak.lock()) {
            picker->cancel();
        }
    });
    bar->addSubview(cancelButton);
    auto doneButton = assetPickerBarButton("完成", screen.width() - kAssetPickerBarButtonWidth);
    doneButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto picker = weak.lock()) {
            picker->finish();
        }
    });
    bar->addSubview(doneButton);

    auto grid = ui::make<ui::ScrollView>(
        ui::Rect{0, kAssetPickerBarHeight, screen.width(), screen.height() - kAssetPickerBarHeight});
    const double side =
        (screen.width() - kAssetPickerSpacing * (kAssetPickerColumns + 1)) / kAssetPickerColumns;
    const auto& assets = PhotoLibrary::shared().assets();
    const auto shown = shownAssets();
    for (std::size_t place = 0; place < shown.size(); ++place) {
        const auto column = static_cast<double>(place % kAssetPickerColumns);
        const auto row = static_cast<double>(place / kAssetPickerColumns);
        auto cell = ui::make<AssetCell>(ui::Rect{kAssetPickerSpacing + column * (side + kAssetPickerSpacing),
                                                 kAssetPickerSpacing + row * (side + kAssetPickerSpacing), side, side},
                                        shown[place]);
        cell->setImage(assets[shown[place]].fullImage);
        cell->setBorderColor(ui::Color::hex("#007AFF"));
        const std::weak_ptr<AssetCell> weakCell = cell;
        cell->addAction(ui::ControlEvent::TouchUpInside, [weak, weakCell](ui::Control&) {
            const auto picker = weak.lock();
            const auto tapped = weakCell.lock();
            if (!picker || !tapped) {
                return;
            }
            const bool selected = tapped->isSelected() ? !picker->deselect(tapped->albumIndex())
                                                       : picker->select(tapped->albumIndex());
            tapped->setSelected(selected);
            tapped->setBorderWidth(selected ? kAssetPickerSelectedBorder : 0);
        });
        grid->addSubview(cell);
    }
    const auto rows = (shown.size() + kAssetPickerColumns - 1) / kAssetPickerColumns;
    grid->setContentSize({screen.width(), kAssetPickerSpacing + static_cast<double>(rows) * (side + kAssetPickerSpacing)});
    view()->addSubview(grid);
    view()->addSubview(bar);
}

}  // namespace sdk
