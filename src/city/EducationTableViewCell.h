#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "city/LocalNewsModel.h"
#include "platform/ui/TableViewCell.h"


namespace lumesca {

// A local news row, 90 points: picture, title, time and the number of views.
class EducationTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kHeight = 90;
    explicit EducationTableViewCell(LocalNewsModel model);
    void init() override;
    const LocalNewsModel& model() const { return model_; }

  private:
    LocalNewsModel model_;
};

}  // namespace lumesca
