#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {

// Lays items out in lines, left to right and then down (or top to bottom and then right when scrolling
// horizontally): each line holds as many items as fit between the section insets with at least the
// minimum spacing between them; items of a line are aligned on its top edge and lines are separated by
// the minimum line spacing. Items keep the minimum spacing (they are not spread out to fill the line).
class CollectionViewFlowLayout {
  public:
    enum class ScrollDirection { Vertical, Horizontal };

    // What a layout asks per section and item; unset functions take the layout's own values.
    struct Sizing {
        std::function<Size(const IndexPath&)> itemSize;
        std::function<EdgeInsets(int section)> sectionInset;
        std::function<double(int section)> minimumLineSpacing;
        std::function<double(int section)> minimumInteritemSpacing;
        std::function<Size(int section)> headerSize;
    };

    struct Result {
        std::vector<std::vector<Rect>> items;  // per section, per item
        std::vector<Rect> headers;             // per section (empty rect: none)
        Size contentSize;
    };

    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    Result layout(const std::vector<int>& itemsPerSection, Size bounds, const Sizing& sizing = {}) const;
};

}  // namespace ui
