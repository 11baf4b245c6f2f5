#include "frame/MainCollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/Screen.h"

namespace lumesca {

MainCollectionViewFlowLayout::MainCollectionViewFlowLayout(int perRow) {
    const double column = ui::Screen::main().width() / std::max(1, perRow);
    const double gap = column - kItemSize.width;
    scrollDirection = ScrollDirection::Horizontal;
    itemSize = kItemSize;
    // Sideways, a "line" is a column: line spacing separates columns, inter-item spacing the two rows.
    minimumLineSpacing = gap;
    minimumInteritemSpacing = kRowSpacing;
    sectionInset = {kRowSpacing, gap / 2, kRowSpacing, gap / 2};
}

}  // namespace lumesca
