#pragma once

#include <array>
#include <string_view>

#include "widgets/RemoteImageView.h"

namespace lumesca {

// A remote picture whose adjusting loads show one of the five packet pictures, drawn at random, until the
// picture arrives, whatever default the caller gives.
class AutoSelectDefaultImageView : public RemoteImageView {
  public:
    static constexpr std::array<std::string_view, 5> m_arrDefaultImg{
        "packet_default_0", "packet_default_1", "packet_default_2", "packet_default_3", "packet_default_4"};

    using RemoteImageView::RemoteImageView;

    void setImageForAllSDK_withDefaultImage_WithAdjustType(std::optional<net::URL> url,
                                                           ui::ImagePtr defaultImage,
                                                           bool fitToPicture) override;
};

}  // namespace lumesca
