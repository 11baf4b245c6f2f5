#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdk/AssetGrid.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace sdk {

enum class AssetsFilter { AllAssets, AllPhotos, AllVideos };

class AssetPickerController;

// Told of the person's choice. Without a cancel operation the picker dismisses itself on cancel; a finish
// leaves it open until the delegate dismisses it (it may refuse the choice and keep it open).
class AssetPickerControllerDelegate {
  public:
    virtual ~AssetPickerControllerDelegate() = default;
    // The picked items, one entry each, in album order.
    virtual void assetPickerController_didFinishPickingAssets(AssetPickerController& picker,
                                                              const std::vector<Asset>& assets) = 0;
    virtual void assetPickerControllerDidCancel(AssetPickerController& picker);
};

// The multi-image picker over the phone's album (PhotoLibrary): it shows the items its filter lets through,
// the person selects up to the maximum (a selection beyond it is refused) and presses done or cancel.
// Items are reported in album order, whatever order they were tapped in.
class AssetPickerController : public ui::ViewController {
  public:
    static constexpr int kDefaultMaximumSelection = 10;

    int maximumNumberOfSelection() const { return maximum_; }
    void setMaximumNumberOfSelection(int maximum) { maximum_ = maximum; }
    // Whether "完成" answers with nothing selected (reporting an empty pick); off by default.
    bool allowsEmptySelection() const { return allowsEmpty_; }
    void setAllowsEmptySelection(bool allows) { allowsEmpty_ = allows; }
    AssetsFilter assetsFilter() const { return filter_; }
    void setAssetsFilter(AssetsFilter filter) { filter_ = filter; }

    void setDelegate(std::weak_ptr<AssetPickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<AssetPickerControllerDelegate> delegate() const { return delegate_.lock(); }

    // The album items shown, by their index in the album.
    std::vector<std::size_t> shownAssets() const;
    // The selected album indexes, in the order they were tapped.
    const std::vector<std::size_t>& selection() const { return selection_; }

    // A person tapping an item (by album index) to select or deselect it. Selecting refuses an item that is
    // not shown, already selected, or beyond the maximum.
    bool select(std::size_t albumIndex);
    bool deselect(std::size_t albumIndex);
    // "完成" with the selection, and "取消". False when no one hears it (finish) or nothing is selected
    // while an empty pick is not allowed.
    bool finish();
    bool cancel();

    // What a person sees: "取消", the title "相册" and "完成" above a grid of the shown items, one AssetCell
    // each, which a tap selects or deselects.
    void viewDidLoad() override;

  private:
    bool isShown(const Asset& asset) const;

    int maximum_ = kDefaultMaximumSelection;
    bool allowsEmpty_ = false;
    AssetsFilter filter_ = AssetsFilter::AllPhotos;
    std::weak_ptr<AssetPickerControllerDelegate> delegate_;
    std::vector<std::size_t> selection_;
};

}  // namespace sdk
