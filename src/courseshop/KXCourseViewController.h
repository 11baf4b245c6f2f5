#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseHeaderView.h"
#include "courseshop/CourseRecords.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

// One single-subject course: the course header, then its chapters with their files (catalogue tab), its
// introduction, or a notice for an edition not on sale yet. Editions are loaded with "getCombo" type "1"
// and kept per id. The edition on show is the one its actions act on: a picked edition stays pending until
// the reply that shows it arrives, and a reply for an edition no longer asked for is dropped. Reloads on
// KX_COURSE_UPDATE. Main thread only.
class KXCourseViewController : public SpeRefreshAndLoadViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public CourseHeaderDelegate,
                               public CourseSectionDelegate,
                               public CourseCellDelegate {
  public:
    static constexpr const char* kComboType = "1";
    static constexpr const char* kNotOnSaleText = "即将上架，敬请期待！";
    static constexpr const char* kOrderTitle = "立即订购";
    static constexpr const char* kChapterBuyTitle = "购买";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kBoughtListClass = "KXMyBoughtVC";
    static constexpr const char* kBagClass = "KXMyBagMainVC";
    static constexpr int kTipSeconds = 1;

    explicit KXCourseViewController(std::string resId);
    ~KXCourseViewController() override;
    // `resId`: a text or a number.
    static std::shared_ptr<KXCourseViewController> initWithResId(const nlohmann::json& resId);
    void init() override;
    void viewDidLoad() override;
    void setTitle(std::string title) override;

    // ---- Header, chapters, files ----
    void courseHeaderViewClicked() override;
    void courseHeaderBecomeMember() override;
    void courseHeaderOrder() override;
    void courseHeaderYearClicked(const std::optional<std::string>& yearId) override;
    void courseHeaderCategory(bool isCatalogue) override;
    void courseSectionIsOnWithSection(int section) override;
    void courseSectionBuyWithNId(const nlohmann::json& chapterId) override;
    void courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool isVideo) override;

    // ---- Bar and notifications ----
    void searchClicked();
    void homeClicked();
    void updateNotification();

    // ---- The table ----
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;

    // The edition on show, and the one asked for whose reply is still out.
    const std::string& resId() const { return resId_; }
    const std::optional<std::string>& pendingResId() const { return pendingResId_; }
    const CourseModel::Ptr& courseModel() const { return courseModel_; }
    bool isCatelogue() const { return isCatelogue_; }
    bool isEmpty() const { return isEmpty_; }
    const std::map<std::string, CourseModel::Ptr>& yearDataDict() const { return yearDataDict_; }
    const std::shared_ptr<CourseHeaderView>& headerView();
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& homeButton() const { return homeButton_; }

  private:
    void requestCourseData(const std::string& resId);
    void showEdition(const std::string& resId, const CourseModel::Ptr& model);
    void showTip(const std::string& text);
    void push(const std::shared_ptr<ui::ViewController>& screen, bool animated = true);

    bool isCatelogue_ = true;
    bool isEmpty_ = false;
    std::string resId_;
    // The edition on its way; its reply shows only while it is the latest asked (an edition switch, or a
    // reload after a change to the bag or a purchase, asks anew).
    std::optional<std::string> pendingResId_;
    LatestRequest editionRequest_;
    CourseModel::Ptr courseModel_;
    std::map<std::string, CourseModel::Ptr> yearDataDict_;
    std::shared_ptr<CourseHeaderView> headerView_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> homeButton_;
};

}  // namespace lumesca
