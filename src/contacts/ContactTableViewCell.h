#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ADTIMContacter;
class ClassIconImageView;
class ContactTableViewCellDelegate;

// One person in a contact list, 60 points high: a round avatar, the name centred vertically, a teacher
// mark and a call control. The control shows on the carrier network only, for the number the user may
// dial (the class short number or a public phone number), and writes which one into the person's
// `m_phoneType`; its tap goes to the delegate. Set the delegate before the contact: the chat's contact
// picker lays the row out differently. A reused row is laid out again by the next setContact. Main thread
// only.
class ContactTableViewCell : public ui::TableViewCell {
  public:
    static constexpr double kRowHeight = 60;
    static constexpr const char* kShortNumberIcon = "1-通话_03.png";
    static constexpr const char* kLongNumberIcon = "1-通话_06.png";
    // Feature-use code of a call from a contact row.
    static constexpr const char* kCallOperation = "7";

    explicit ContactTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = {});
    void init() override;

    void setContact(std::shared_ptr<ADTIMContacter> contact);
    const std::shared_ptr<ADTIMContacter>& contact() const { return contact_; }
    void setIsBn(bool greeted) { isBn_ = greeted; }
    bool isBn() const { return isBn_; }
    void telBtnClicked(ui::Control& sender);

    std::weak_ptr<ContactTableViewCellDelegate> m_delegate;
    ui::IndexPath indexPath;

    const std::shared_ptr<ClassIconImageView>& m_head() const { return head_; }
    const std::shared_ptr<ui::ImageView>& teacherIcon() const { return teacherIcon_; }
    const std::shared_ptr<ui::Button>& m_telBtn() const { return telBtn_; }
    const std::shared_ptr<ui::ImageView>& m_arrow() const { return arrow_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

  private:
    void layoutName();
    void configureCallControl();

    std::shared_ptr<ADTIMContacter> contact_;
    bool isBn_ = false;
    std::shared_ptr<ClassIconImageView> head_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> teacherIcon_;
    std::shared_ptr<ui::Button> telBtn_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::View> bottomLine_;
    bool callActionAttached_ = false;
};

}  // namespace lumesca
