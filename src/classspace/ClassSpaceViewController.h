#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classspace/ADTDiscussMsg.h"
#include "classspace/ClassSpaceTableViewCell.h"
#include "classspace/DiscussPictureBrowser.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewControllerDelegate.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class GestureRecognizer;
}

namespace lumesca {

class ADTIMGroup;

// The discussions of one class on the class-space host, 25 a page, newest first: pull down for the first
// page, pull up for the page after the last row. A row opens the detail, its comment button the comment
// list, its picture the photo browser; "+" opens the composer. A long press offers to delete the user's own
// discussion, which goes once the server took it. Screens it opens report changes through refreshPreView,
// and the list reloads from the top when it shows again; what the server took of a discussion, from
// whichever page, reaches the list through ClassDiscussionChanges.
class ClassSpaceViewController : public SpeRefreshAndLoadViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ClassSpaceTableViewCellDelegate,
                                 public CommonAlertViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "ChatHis";
    static constexpr const char* kDeleteQuestion = "删除讨论，是否继续?";

    ClassSpaceViewController();
    void initWithGroup(std::shared_ptr<ADTIMGroup> group);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void requestData(bool isHeader) override;
    // The discussions of a list reply, with their row heights.
    std::vector<std::shared_ptr<ADTDiscussMsg>> parseGetDiscussListResponse(const nlohmann::json& reply) const;
    static std::shared_ptr<FloatCellHeight> hightOfCell_withData(std::size_t row, const ADTDiscussMsg& message);
    void refreshPreView() override;
    void AddDiscussBtnClicked();
    // The long press on a row: asks to delete the discussion when it is the user's own.
    void askToDeleteRow(std::size_t row);
    void longPressed(ui::GestureRecognizer& recognizer);

    // ---- Answers ----
    void MessageCenterTableviewCellSelectedCallback(ClassSpaceTableViewCell& cell) override;
    void onGetCommentListClicked(const std::shared_ptr<ADTDiscussMsg>& message) override;
    void OnPraiseFail(const std::string& text) override;
    void onSeeCurrentImageIdBigPic(const std::string& url) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<ADTDiscussMsg>>& discussions() const { return discussions_.rows(); }
    bool m_needFresh() const { return needFresh_; }
    // The discussion a pending delete question names.
    std::optional<std::int64_t> pendingDeleteId() const { return deleteId_; }
    const std::shared_ptr<DiscussPictureBrowser>& pictures() const { return pictures_; }

  private:
    void openDetail(const std::shared_ptr<ADTDiscussMsg>& message);
    void deleteDiscussion(std::int64_t discussId);
    // What the server took, announced by the discussions' owner: the rows holding it follow.
    void discussionPraised(const std::string& discussionId, bool praised);
    void discussionDeleted(const std::string& discussionId);

    std::shared_ptr<ADTIMGroup> group_;
    // Paged by the last row's id: the class is the screen's own, so the list has no key to switch.
    PagedList<std::shared_ptr<ADTDiscussMsg>> discussions_;
    bool needFresh_ = false;
    std::optional<std::int64_t> deleteId_;
    std::shared_ptr<DiscussPictureBrowser> pictures_ = std::make_shared<DiscussPictureBrowser>();
};

// Pushes the discussion composer for a new discussion in `classId` over `host`, which hears its refresh.
void pushNewDiscussComposer(ui::ViewController& host, const std::string& classId,
                            std::weak_ptr<BaseViewControllerDelegate> opener);

}  // namespace lumesca
