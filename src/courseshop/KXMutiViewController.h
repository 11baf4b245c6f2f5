#pragma once

#include <map>
#include <memory>
#include <string>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseRecords.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "courseshop/KXMutiHeaderView.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

// The page of a bundle of courses: a deciphering bundle ("3") with its introduction and catalogue tabs, or a
// package ("4") whose variants (a sub-package and a subject) the user switches between. Each reply belongs
// to the variant it was asked for: it is cached under that variant and shown only while that variant is
// still chosen. Made by class name, then given its resource with initWithResId_type, which sends the first
// request. Main thread only.
class KXMutiViewController : public SpeRefreshAndLoadViewController,
                             public CourseShopScreenEntry,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public KXMutiHeaderDelegate,
                             public CourseSectionDelegate,
                             public CourseCellDelegate {
  public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kBoughtTitle = "已购买";
    static constexpr const char* kComingTitle = "敬请期待";
    static constexpr const char* kBuyTitle = "立即购买";
    static constexpr const char* kOrderTitle = "购买";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kPackageType = "4";
    static constexpr double kBuyButtonHeight = 44;
    static constexpr int kTipSeconds = 1;

    KXMutiViewController();
    ~KXMutiViewController() override;
    void viewDidLoad() override;
    void initWithResId_type(const std::string& resId, const std::string& type) override;

    void requestData(bool isHeader) override;
    void setCourseModel(CourseModel::Ptr model);
    void buyClicked();
    void updateNotification();

    void kxJiemiPageSelected(bool isFirst) override;
    void kxTaozhuangSelectedCombo_subject(const std::string& subCombo, int subject) override;
    void courseSectionIsOnWithSection(int section) override;
    void courseCellWatchWithModel_isVideo(const AttachmentModel::Ptr& file, bool isVideo) override;

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath&) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::string& resId() const { return resId_; }
    const std::string& type() const { return type_; }
    const std::string& subjectId() const { return subjectId_; }
    const std::string& subComboType() const { return subComboType_; }
    const CourseModel::Ptr& courseModel() const { return courseModel_; }
    const std::map<std::string, std::map<std::string, CourseModel::Ptr>>& taozhuangCaches() const {
        return taozhuangCaches_;
    }
    const std::shared_ptr<KXMutiHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Button>& buyButton() const { return buyButton_; }

  private:
    // The variant a request asks for.
    struct Variant {
        std::string subComboType;
        std::string subjectId;
        std::string subjectIndex;
    };
    bool isPackage() const { return type_ == kPackageType; }
    bool showsIntroduction() const { return !isPackage() && leftPage_; }
    Variant chosenVariant() const { return {subComboType_, subjectId_, subjectIndex_}; }
    void showReply(const nlohmann::json& reply, const Variant& asked);
    void showTip(const std::string& text);

    std::string resId_;
    std::string type_;
    std::string subjectId_;
    std::string subComboType_;
    std::string subjectIndex_;
    bool leftPage_ = true;
    CourseModel::Ptr courseModel_;
    std::map<std::string, std::map<std::string, CourseModel::Ptr>> taozhuangCaches_;
    std::shared_ptr<KXMutiHeaderView> headerView_;
    std::shared_ptr<ui::Button> buyButton_;
    // A purchase or bag change makes every answer asked before it stale; answers asked since are kept for
    // the variant they were asked for, chosen or not.
    LatestRequest courseUpdates_;
    LatestRequest::Ticket askedSinceUpdate_ = courseUpdates_.ask();
};

}  // namespace lumesca
