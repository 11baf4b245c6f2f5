/*
 * Keeps the widgets of a course page's head together with the little state that outlives a single
 * call: the shown course's id, the bag count and whether the edition row is hidden. init must run
 * before the setters, because the widgets they write to are null until then. The tap methods are
 * what the controls' actions call, so calling one directly takes the same path as a touch.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "courseshop/CourseDetailDelegates.h"
#include "courseshop/CourseRecords.h"
#include "courseshop/YearButton.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

class RemoteImageView;

// The head of a course page: picture, name, year editions (at most three, only with two or more), lecturers,
// price, the order button, the add-to-bag button and the two tabs "目录" and "简介". It adds the course to
// the bag itself ("deleteNobuy" with flag "0") and reports everything else to its delegate. Visitors cannot
// order or add to the bag. Main thread only.
class CourseHeaderView : public ui::View {
  public:
    static constexpr double kHeight = 200;
    // Both the cap on edition buttons and the divisor for their width.
    static constexpr std::size_t kMaxYearButtons = 3;
    static constexpr const char* kTitleFormatPrefix = "单科辅导>";
    static constexpr const char* kOrderTitle = "立即订购";
    static constexpr const char* kBoughtTitle = "已购";
    static constexpr const char* kMemberTitle = "成为Lumesca用户还可优惠";
    static constexpr const char* kCatalogueTitle = "目录";
    static constexpr const char* kIntroductionTitle = "简介";
    static constexpr const char* kAlreadyInBag = "已经在书包中";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kAddToBagFlag = "0";

    CourseHeaderView();
    void init() override;

    // Weak, so the header does not keep its page alive; once the page is gone, taps are reported
    // to nobody.
    std::weak_ptr<CourseHeaderDelegate> delegate;

    void setTitle(const std::string& title);
    void setModel(const CourseModel::Ptr& model);
    // Changes the number shown here and sends nothing to the server.
    void setMybag_num(std::int64_t count);
    std::int64_t mybag_num() const { return mybag_num_; }
    // Empty until a course with an id has been set.
    const std::string& courseId() const { return courseId_; }
    bool isHideYear() const { return isHideYear_; }

    // ---- Taps ----
    void viewClicked();
    void memberClicked();
    void orderClicked();
    void bagClicked();
    void categoryClicked(ui::Button& tab);
    void yearClicked(YearButton& button);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<RemoteImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& courseLabel() const { return courseLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Button>& memberButton() const { return memberButton_; }
    const std::shared_ptr<ui::Button>& orderButton() const { return orderButton_; }
    const std::shared_ptr<ui::View>& bagIcon() const { return bagIcon_; }
    const std::shared_ptr<ui::Button>& bagButton() const { return bagButton_; }
    const std::shared_ptr<ui::Button>& cateButton() const { return cateButton_; }
    const std::shared_ptr<ui::Button>& introButton() const { return introButton_; }
    const std::vector<std::shared_ptr<YearButton>>& yearButtonList() const { return yearButtonList_; }

  private:
    void buildViews();
    void layoutLines();
    // Reads isHideYear_, which must already match the model.
    void rebuildYearButtons(const CourseModel& model);
    void showTip(const std::string& text);
    // `courseId` is the course the request was for, which may differ from the one shown now.
    void addedToBag(const nlohmann::json& reply, const std::string& courseId);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<RemoteImageView> icon_;
    std::shared_ptr<ui::Label> courseLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    // Null unless the user was a visitor when the views were built.
    std::shared_ptr<ui::Button> memberButton_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Button> orderButton_;
    std::shared_ptr<ui::View> bagIcon_;
    std::shared_ptr<ui::Button> bagButton_;
    std::shared_ptr<ui::Button> cateButton_;
    std::shared_ptr<ui::Button> introButton_;
    // Empty while isHideYear_ is true, else in the order of the reply.
    std::vector<std::shared_ptr<YearButton>> yearButtonList_;
    std::int64_t mybag_num_ = 0;
    std::string courseId_;
    // True at first, so the layout in init, before any model, reserves no edition row.
    bool isHideYear_ = true;
};

}  // namespace lumesca
