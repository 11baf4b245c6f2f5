#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "city/LocalOldActModel.h"
#include "platform/ui/TableViewCell.h"


namespace lumesca {

// A past activity row, 160 points: a wide picture and the title under it.
class OldActivityCell : public ui::TableViewCell {
  public:
    static constexpr double kHeight = 160;
    explicit OldActivityCell(LocalOldActModel model);
    void init() override;
    const LocalOldActModel& model() const { return model_; }

  private:
    LocalOldActModel model_;
};

}  // namespace lumesca
