#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class KqListDataModelDTO;

// What the day row asks of its page; both are optional.
class PCheckInTableViewCellDelegate {
  public:
    virtual ~PCheckInTableViewCellDelegate() = default;
    virtual void lookPhotoPCheckInTableViewCellDelegate(ui::Control& /*sender*/) {}
    virtual void cancelLeavePCheckInTableViewCellDelegate(ui::Control& /*sender*/) {}
};

// The chosen day's record under the attendance calendar: on time with the arrival photo, or leave with its
// reason and a cancel offer, or absent. Its views are made on first use. Main thread only.
class PCheckInTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kPhotoIdentifier = "checkInPhotoCell";
    static constexpr const char* kLeaveIdentifier = "checkInLeaveCell";
    static constexpr double kOnTimeHeight = 50;
    static constexpr double kLeaveHeight = 80;
    static constexpr double kAbsentHeight = 50;
    static constexpr double kEmptyHeight = 44;
    static constexpr int kLookPhotoTag = 1;
    static constexpr int kCancelLeaveTag = 2;

    explicit PCheckInTableViewCell(std::string reuseIdentifier);

    // On time: the title and, with a photo, the button that shows it.
    void creatPCheckInTableViewCellLookPhotoItem(std::shared_ptr<KqListDataModelDTO> record);
    // Leave (with its reason and the buttons its canEdit and photo allow) or absent.
    void creatPCheckInTableViewCellLeaveItem(std::shared_ptr<KqListDataModelDTO> record);

    void rightBtnAction(ui::Control& sender);
    void lookPhotoBtnAction(ui::Control& sender);

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& contentLabel();
    const std::shared_ptr<ui::Button>& rightBtn();
    const std::shared_ptr<ui::Button>& lookPhotoBtn();

    std::shared_ptr<KqListDataModelDTO> kqListDataDto;
    std::weak_ptr<PCheckInTableViewCellDelegate> delegate;

  private:
    bool hasPhoto() const;
    void showPhotoOrSayThereIsNone(ui::Control& sender);
    void placeBottomLine(double bottom);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Button> lookPhotoBtn_;
    std::shared_ptr<ui::View> bottomLine_;
};

}  // namespace lumesca
