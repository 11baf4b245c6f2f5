/*
 * Builds the two parts of a picker's screen, the bar and the scrolling grid beneath it, as plain
 * views sized from the main screen at the moment of the call. The grid lays cells out by their
 * place in `shown`, but each cell carries its album index, so a tap handler can go back to the
 * album whatever was filtered out. What a tap does is left to the caller's functions.
 */
#include "platform/sdk/AssetGrid.h"

#include <utility>

#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace sdk {
namespace {

constexpr double kAssetPickerBarButtonWidth = 64;
constexpr int kAssetPickerColumns = 4;
constexpr double kAssetPickerSpacing = 4;

std::shared_ptr<ui::Button> assetPickerBarButton(const char* title, double x, std::function<void()> pressed) {
    // The button fills the bottom 44 points of the bar, so with a bar of 64 it starts at y = 20
    // and leaves the strip above it empty.
    auto button =
        ui::make<ui::Button>(ui::Rect{x, kAssetPickerBarHeight - 44, kAssetPickerBarButtonWidth, 44});
    button->setTitle(title);
    button->setTitleColor(ui::Color::hex("#007AFF"));
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [pressed = std::move(pressed)](ui::Control&) { pressed(); });
    return button;
}

}  // namespace

AssetCell::AssetCell(ui::Rect frame, std::size_t albumIndex) : ui::Button(frame), albumIndex_(albumIndex) {
    setAccessibilityLabel(spokenName(albumIndex));
}

std::string AssetCell::spokenName(std::size_t albumIndex) {
    // Indexes count from 0 and spoken numbers from 1, so index 0 is read as "照片1".
    return "照片" + std::to_string(albumIndex + 1);
}

std::shared_ptr<ui::View> assetPickerBar(const std::string& title, std::function<void()> cancel,
                                         std::function<void()> done) {
    const double width = ui::Screen::main().width();
    auto bar = ui::make<ui::View>(ui::Rect{0, 0, width, kAssetPickerBarHeight});
    bar->setBackgroundColor(ui::Color::hex("#F8F8F8"));
    // The label is inset by a button's width on both sides, even when there is no done button, so
    // the title stays centred on the screen.
    auto label = ui::make<ui::Label>(ui::Rect{kAssetPickerBarButtonWidth, kAssetPickerBarHeight - 44,
                                              width - 2 * kAssetPickerBarButtonWidth, 44});
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(label);
    bar->addSubview(assetPickerBarButton("取消", 0, std::move(cancel)));
    if (done) {
        bar->addSubview(assetPickerBarButton("完成", width - kAssetPickerBarButtonWidth, std::move(done)));
    }
    return bar;
}

std::shared_ptr<ui::ScrollView> assetPickerGrid(const std::vector<std::size_t>& shown,
                                                const std::function<void(AssetCell&)>& tapped) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto grid = ui::make<ui::ScrollView>(
        ui::Rect{0, kAssetPickerBarHeight, screen.width(), screen.height() - kAssetPickerBarHeight});
    // Four columns need five gaps, counting both edges. A width of 375 gives (375 - 4 * 5) / 4 =
    // 88.75 for each side.
    const double side =
        (screen.width() - kAssetPickerSpacing * (kAssetPickerColumns + 1)) / kAssetPickerColumns;
    const auto& assets = PhotoLibrary::shared().assets();
    for (std::size_t place = 0; place < shown.size(); ++place) {
        // Cells fill row by row: place 5 is column 1, row 1, and with a side of 88.75 its x and y
        // are both 4 + 92.75 = 96.75.
        const auto column = static_cast<double>(place % kAssetPickerColumns);
        const auto row = static_cast<double>(place / kAssetPickerColumns);
        auto cell = ui::make<AssetCell>(
            ui::Rect{kAssetPickerSpacing + column * (side + kAssetPickerSpacing),
                     kAssetPickerSpacing + row * (side + kAssetPickerSpacing), side, side},
            shown[place]);
        // Each entry of `shown` must be a valid index into the album as it is now.
        cell->setImage(assets[shown[place]].fullImage);
        // Only the colour is set here; the frame shows once the tap handler gives the border a
        // width.
        cell->setBorderColor(ui::Color::hex("#007AFF"));
        // The cell owns this action, so a strong pointer to the cell inside it would form a cycle
        // and keep the cell alive for good.
        const std::weak_ptr<AssetCell> weakCell = cell;
        cell->addAction(ui::ControlEvent::TouchUpInside, [weakCell, tapped](ui::Control&) {
            if (const auto cellTapped = weakCell.lock()) {
                tapped(*cellTapped);
            }
        });
        grid->addSubview(cell);
    }
    // Rounds up to whole rows: 9 items give (9 + 3) / 4 = 3 rows, and none give 0, leaving just
    // the top gap as content height.
    const auto rows = (shown.size() + kAssetPickerColumns - 1) / kAssetPickerColumns;
    grid->setContentSize(
        {screen.width(), kAssetPickerSpacing + static_cast<double>(rows) * (side + kAssetPickerSpacing)});
    return grid;
}

}  // namespace sdk
