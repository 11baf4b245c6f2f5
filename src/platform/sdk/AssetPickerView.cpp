// The picker's screen: a bar with cancel, title and done over a grid of the album's shown items.

#include "platform/sdk/AssetPickerController.h"
#include "platform/ui/Color.h"

namespace sdk {
namespace {

constexpr double kAssetPickerSelectedBorder = 3;

}  // namespace

void AssetPickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // The closures below end up in views this controller owns, so they hold it weakly to avoid a
    // cycle.
    const std::weak_ptr<AssetPickerController> weak = selfAs(this);
    // The shown items are worked out once, here, so the filter has to be set before the view
    // loads.
    auto grid = assetPickerGrid(shownAssets(), [weak](AssetCell& tapped) {
        const auto picker = weak.lock();
        if (!picker) {
            return;
        }
        // The cell follows what the picker accepted, not the tap itself: with 10 of 10 selected,
        // select returns false and the eleventh cell stays unframed. A successful deselect returns
        // true, hence the negation.
        const bool selected = tapped.isSelected() ? !picker->deselect(tapped.albumIndex())
                                                  : picker->select(tapped.albumIndex());
        tapped.setSelected(selected);
        tapped.setBorderWidth(selected ? kAssetPickerSelectedBorder : 0);
    });
    view()->addSubview(grid);
    view()->addSubview(assetPickerBar(
        "相册",
        [weak] {
            if (const auto picker = weak.lock()) {
                picker->cancel();
            }
        },
        [weak] {
            if (const auto picker = weak.lock()) {
                picker->finish();
            }
        }));
}

}  // namespace sdk
