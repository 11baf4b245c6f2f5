#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseRecords.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/BottomPickerView.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace lumesca {

// The courseware downloads: the school's courses, one at a time, with their chapters' documents. The first
// course loads by itself; the user picks another course in a picker or another year edition in a sheet. The
// course or edition on show changes only with the reply that shows it, so a failed load leaves both the
// page and its choice as they were. A document opens outside the app and is reported as a free download.
// Main thread only.
class KXCourseFreeViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public CourseSectionDelegate,
                                   public CourseCellDelegate,
                                   public BottomPickerViewDelegate {
  public:
    static constexpr const char* kTitle = "课件下载";
    static constexpr const char* kCourseButtonTitle = "课程分类";
    static constexpr const char* kYearButtonTitle = "年份排序";
    static constexpr const char* kPickerTitle = "选择课程";
    static constexpr const char* kYearSheetTitle = "选择年份";
    static constexpr const char* kTooFewChoices = "课程列表数目小于2，不需要切换。";
    static constexpr const char* kComingSoon = "即将上架，敬请期待！";
    static constexpr const char* kCourseListFailure = "获取科目列表失败";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kCourseType = "1";
    static constexpr int kYearSheetTag = 1001;
    static constexpr double kHeaderHeight = 200;
    static constexpr double kFilterButtonHeight = 37;
    static constexpr int kTipSeconds = 1;

    KXCourseFreeViewController();
    ~KXCourseFreeViewController() override;
    void init() override;
    void viewDidLoad() override;

    void requestCouse();
    void courseButtonClicked();
    void yearButtonClicked();
    void actionSheet_clickedButtonAtIndex(int index);

    void actionDone() override;
    void actionCancle() override;
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    using ui::PickerViewDelegate::didSelectRow;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void courseSectionIsOnWithSection(int section) override;
    void courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool isVideo) override;

    bool isEmpty() const { return isEmpty_; }
    const std::string& resId() const { return resId_; }
    const CourseModel::Ptr& courseModel() const { return courseModel_; }
    const nlohmann::json& courseList() const { return courseList_; }
    const std::shared_ptr<BottomPickerView>& sheet() const { return sheet_; }
    const std::shared_ptr<ui::Button>& courseButton() const { return courseButton_; }
    const std::shared_ptr<ui::Button>& yearButton() const { return yearButton_; }
    const std::shared_ptr<ui::ImageView>& subjectImage() const { return subjectImage_; }

  private:
    void buildHeader();
    std::shared_ptr<ui::Button> makeFilterButton(const char* title, ui::Rect frame,
                                                 void (KXCourseFreeViewController::*action)());
    void selectFilter(bool course);
    // Loads an edition; it becomes the one on show (with its subject picture, when given) only with its
    // reply.
    void requestCourseData(const std::string& resId, std::optional<std::string> subject);
    void showEdition(const std::string& resId, const nlohmann::json& reply);
    // The user settled on what is shown, or on an edition needing no request: the one on its way is not
    // shown.
    void stopAskingForEdition();
    void showTip(const std::string& text);

    bool isCatelogue_ = true;
    bool isEmpty_ = false;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Button> courseButton_;
    std::shared_ptr<ui::Button> yearButton_;
    std::shared_ptr<ui::ImageView> subjectImage_;
    std::shared_ptr<BottomPickerView> sheet_;
    CourseModel::Ptr courseModel_;
    std::string resId_;
    std::map<std::string, nlohmann::json> yearDataDict_;
    // Only the course or edition chosen last is shown; an earlier choice's answer is kept for its edition.
    LatestRequest editionRequest_;
    nlohmann::json courseList_ = nlohmann::json::array();
};

}  // namespace lumesca
