#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"

namespace lumesca {

// The home grid's layout: icons of 50 x 62 scrolled sideways, `perRow` columns spread so that they fill
// exactly one screen width, two rows 15 apart. A sideways flow fills each column top to bottom, so one
// screen (a page) holds 2 x perRow cells.
class MainCollectionViewFlowLayout : public ui::CollectionViewFlowLayout {
  public:
    static constexpr ui::Size kItemSize{50, 62};
    static constexpr double kRowSpacing = 15;
    static constexpr int kDefaultPerRow = 2;

    explicit MainCollectionViewFlowLayout(int perRow = kDefaultPerRow);
};

}  // namespace lumesca
