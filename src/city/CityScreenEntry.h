#pragma once

#include <memory>

namespace lumesca {

class LoginUserChildrenInfoDTO;
struct InfoItem;

// What other subsystems hand to the city-channel screens they make by class name.
class CityScreenEntry {
  public:
    virtual ~CityScreenEntry() = default;
    // "LocalMainViewController": false for teachers; the selected child of a parent.
    virtual void setIsParent(bool /*isParent*/) {}
    virtual void setDto(std::shared_ptr<LoginUserChildrenInfoDTO> /*child*/) {}
    // "NewsDetailViewController": the featured-news article of that item.
    virtual void initWithInfo(const InfoItem& /*item*/) {}
};

}  // namespace lumesca
