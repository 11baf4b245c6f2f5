#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "screens/ItemChooseViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

// The form that adds a student to a class's records ("添加学生档案"): name, student number, a parent's
// mobile and the parent's kinship, checked and sent with "addStudentsArchives". The form stays, with its
// contents, until the server accepts the student. Main thread only.
class AddStudentViewController : public BaseViewController,
                                 public ui::TextFieldDelegate,
                                 public ItemChooseDelegate {
  public:
    static constexpr const char* kTitle = "添加学生档案";
    static constexpr const char* kMobilePattern = "^1[0-9]{10}$";
    static constexpr const char* kKinshipCaption = "   家长称呼";

    // A title-bar button of the student-record screens: white title, half-white when pressed, font 16.
    static std::shared_ptr<ui::Button> titleBarButton(const char* title);

    void viewDidLoad() override;

    void parseList(const nlohmann::json& reply);
    void setUI();
    void labelTap();
    void itemIndexChoosed_value(const std::string& key, const std::string& value) override;
    void moreClicked();
    // A student number is accepted when it is not empty and holds no Chinese character.
    static bool isChinese(std::string_view number);

    std::string classID;
    std::string className;
    // Kinship id -> kinship text.
    nlohmann::json dicList = nlohmann::json::object();
    std::string roleStr;
    std::string roleValue;

    const std::shared_ptr<ui::TextField>& nameField() const { return nameField_; }
    const std::shared_ptr<ui::TextField>& iDField() const { return iDField_; }
    const std::shared_ptr<ui::TextField>& telField() const { return telField_; }
    const std::shared_ptr<ui::Label>& lastestLabel() const { return lastestLabel_; }
    const std::shared_ptr<ui::Button>& homeButton() const { return homeButton_; }

  private:
    void requestKinships();
    void submit();
    void showTip(const std::string& text, int seconds);

    std::shared_ptr<ui::TextField> nameField_;
    std::shared_ptr<ui::TextField> iDField_;
    std::shared_ptr<ui::TextField> telField_;
    std::shared_ptr<ui::Label> lastestLabel_;
    std::shared_ptr<ui::Button> homeButton_;
};

}  // namespace lumesca
