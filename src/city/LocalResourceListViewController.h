#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "city/CityPager.h"
#include "city/GradeSelecteViewControllerDelegate.h"
#include "city/ResourceCell.h"
#include "city/ResourceModel.h"
#include "foundation/LatestRequest.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

class CategoryTagView;
class LoginUserChildrenInfoDTO;

// The city's resources of one grade ("本地资源"), one tab per subject. The grade is the parent's child's,
// else the stored school type when it is a grade (5 to 17), else 5, until the person picks another in the
// grade picker. Each subject pages on its own: its first page comes with the grade, a load-more asks for
// its next page, and the subject paged is always the one whose tab is shown. Until a grade is picked,
// every appearance reloads the grade and keeps the tab shown. Main thread only.
class LocalResourceListViewController : public SpeRefreshAndLoadViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ResourceCellDelegate,
                                        public GradeSelecteViewControllerDelegate {
  public:
    static constexpr const char* kTitle = "本地资源";
    static constexpr const char* kEndTip = "没有更多资源了";
    static constexpr const char* kDefaultGrade = "5";
    static constexpr double kTabRowHeight = 37;
    static constexpr double kRowHeight = 80;
    static constexpr int kTabTag = 200;

    LocalResourceListViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The grade shown when the screen comes into view with nothing picked.
    std::string chosenGrade() const;
    void requestResourceWithGradeID(const std::string& gradeId);
    void requestData(bool refresh) override;
    void praseResourceListWithArray(const nlohmann::json& subjects);
    using ResourcePages = PagedList<ResourceModel>;
    // The "recourse" array of a good reply to `page` (a load-more of one subject), appended to that
    // subject's resources, only those it does not show yet. False, and nothing changes, when the page is no
    // longer current or its subject is gone.
    bool praseNewResourceListWithArray(const nlohmann::json& recourse, const ResourcePages::Page& page);
    void setUIWithArray(const std::vector<std::string>& names);
    void tipButtonClicked(ui::Control& sender);
    void moreLabelTap(ui::GestureRecognizer& gesture);
    void searchButtonClicked();

    void RefreshViewWithSubjectID_andGradeID(const std::string& subjectId, const std::string& gradeId) override;
    void needRefresh() override {}
    void btnClickedWithTag_WithIndexPath(int tag, const ui::IndexPath& indexPath) override;

    static std::string changeString(std::string_view text);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    bool isParent = false;
    std::shared_ptr<LoginUserChildrenInfoDTO> dto;

    const std::string& gradeID() const { return gradeID_; }
    const std::string& selectID() const { return selectID_; }
    const std::string& selectName() const { return selectName_; }
    const std::vector<std::string>& titleArray() const { return titleArray_; }
    const std::vector<std::string>& subjectIDArray() const { return subjectIDArray_; }
    // The rows shown: the resources of the tab shown.
    const std::vector<ResourceModel>& rows() const;
    // The last page of the shown subject that landed, from 1 (its first came with the grade; 1 while no
    // subject is shown). It moves only when a page lands, so a page that failed or was refused is asked
    // again by the next pull-up.
    int nPage() const;
    bool isNeedRefresh() const { return needRefresh_; }
    bool isBack() const { return isBack_; }
    const std::shared_ptr<ui::Label>& gradeLabel() const { return gradeLabel_; }
    const std::shared_ptr<ui::ScrollView>& tabRow() const { return tabRow_; }

  private:
    void showTab(std::size_t position);
    std::optional<std::size_t> shownPosition() const;
    std::string gradeLabelKey() const;
    // The list of the subject whose tab is shown; none before the grade's subjects came.
    ResourcePages* shownSubject();
    const ResourcePages* shownSubject() const;
    void showTip(const std::string& text, int seconds);
    void layoutTable();

    std::string gradeID_;
    std::string selectID_ = "0";
    std::int64_t subjectID_ = 0;
    std::string selectName_ = "全部";
    std::vector<std::string> titleArray_;
    std::vector<std::string> subjectIDArray_;
    // Each subject's resources and paging, by subject id: its first page came with the grade.
    std::map<std::string, ResourcePages> subjects_;
    bool needRefresh_ = true;
    bool isBack_ = false;
    double contentSizeWidth_ = 0;
    std::int64_t scrollIndex_ = 0;
    // The grade's load: a pull-up waits for it.
    LatestRequest gradeLoads_;
    std::shared_ptr<CategoryTagView> tagView_;
    std::shared_ptr<ui::Label> gradeLabel_;
    std::shared_ptr<ui::ScrollView> tabRow_;
};

}  // namespace lumesca
