#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "city/GradeSelecteViewControllerDelegate.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class GestureRecognizer;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

// The grade and subject picker of the city resources ("本地资源"): a column of grades on the left and the
// chosen grade's subjects on the right. Tapping a subject tells the delegate the subject and the grade and
// leaves. It reloads the grades at every appearance. Main thread only.
class GradeSelecteViewController : public BaseViewController {
  public:
    static constexpr const char* kTitle = "本地资源";
    static constexpr const char* kFirstGradeName = "一年级";
    static constexpr double kColumnWidth = 103;
    static constexpr double kGradeRowHeight = 55;
    static constexpr int kGradeTag = 200;
    static constexpr int kMarkerTag = 400;
    static constexpr int kSubjectTag = 100;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void praseGradeListWithArray(const nlohmann::json& grades);
    void setUI();
    void labTap(ui::GestureRecognizer& gesture);
    void setGradeViewWithArray(const std::vector<std::string>& subjects);
    void btnClick(ui::Control& sender);

    std::weak_ptr<GradeSelecteViewControllerDelegate> deleagte;
    const std::string& selectGradeID() const { return selectGradeID_; }
    const std::string& selectSubjectID() const { return selectSubjectID_; }
    const std::vector<std::string>& gradeArray() const { return gradeArray_; }
    const std::shared_ptr<ui::ScrollView>& gradeColumn() const { return gradeColumn_; }
    const std::shared_ptr<ui::View>& subjectPanel() const { return subjectPanel_; }

  private:
    void markGrade(std::size_t position);

    std::string selectGradeID_ = "5";
    std::string selectSubjectID_;
    std::vector<std::string> gradeArray_;
    std::vector<std::string> gradeIDArray_;
    std::vector<std::vector<std::string>> subjectArray_;
    std::vector<std::vector<std::string>> subjectIDArray_;
    std::map<std::string, std::vector<std::string>> subjectDic_;
    std::map<std::string, std::vector<std::string>> subjectIDDic_;
    std::shared_ptr<ui::ScrollView> gradeColumn_;
    std::shared_ptr<ui::View> subjectPanel_;
};

}  // namespace lumesca
