#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace sdk {

// One item of a picker's grid: its picture, framed while selected, read out by the screen reader as
// "照片N", N counting the album from 1, so that a person who cannot see the pictures can still choose one.
class AssetCell : public ui::Button {
  public:
    AssetCell(ui::Rect frame, std::size_t albumIndex);
    std::size_t albumIndex() const { return albumIndex_; }

    static std::string spokenName(std::size_t albumIndex);

  private:
    std::size_t albumIndex_;
};

// The height of a picker's bar, above its grid.
inline constexpr double kAssetPickerBarHeight = 64;

// A picker's bar: `title` centred, "取消" on the left calling `cancel`, and `done` on the right (none when
// `done` is empty).
std::shared_ptr<ui::View> assetPickerBar(const std::string& title, std::function<void()> cancel,
                                         std::function<void()> done = {});

// The grid under a picker's bar: a cell of the album's picture for each of `shown` (album indexes), each
// calling `tapped` with itself.
std::shared_ptr<ui::ScrollView> assetPickerGrid(const std::vector<std::size_t>& shown,
                                                const std::function<void(AssetCell&)>& tapped);

}  // namespace sdk
