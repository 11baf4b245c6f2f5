#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "foundation/LatestRequest.h"
#include "homeschool/CommentDetailTableViewCellDelegate.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
class GestureRecognizer;
class TableViewCell;
class View;
}  // namespace ui

namespace lumesca {

class MessageDetailHomeAndSchoolDTO;

// What every message detail page shares: it loads the message (a waiting view; a refused reply's "msg" or
// "请求失败" for 1 s; the table reloaded either way), keeps the decoded record, opens the photo pager at
// the tapped photo, copies the text from an overlay a long press opens, and shares the message through
// the share sheet. Pages that follow the message closely load on every appearance, the others on the
// first only; only the latest load's reply is shown, so an earlier one answered late never brings back
// what the page showed before. The subclass sends its detail command and builds its table. Callbacks
// hold the page weakly.
// Main thread only.
class MessageDetailViewController : public SpeRefreshAndLoadViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CommentDetailTableViewCellDelegate {
  public:
    static constexpr int kTipSeconds = 1;
    static constexpr const char* kRequestFailed = "请求失败";

    enum class Loading { FirstAppearance, EveryAppearance };

    MessageDetailViewController(Options options, Loading loading);
    ~MessageDetailViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Sends the detail command; the reply decodes through parseHomeworkDetailData.
    void requestDetail();
    // Decodes the reply's "data" into a new record; a reply that is not a map changes nothing.
    virtual void parseHomeworkDetailData(const nlohmann::json& reply);

    // Presents the photo pager over every photo of the record, from the tapped one.
    void bgBtnActionCommentDetailTableViewCellDelegate(ui::Control& button) override;

    // The copy overlay: a long press on the text row opens it; "复制" copies and closes it.
    void longPressGr(ui::GestureRecognizer& recognizer);
    void copyBtnClicked(ui::Control& sender);
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }

    // The navigation bar's "分享" opens the share sheet for the message.
    void settingBtnClicked() override { shareBtnClick(); }
    void shareBtnClick();
    const std::shared_ptr<MessageShareSheet>& shareSheet() const { return shareSheet_; }

    std::string dataMarkId;
    // Null until a detail reply has been decoded.
    std::shared_ptr<MessageDetailHomeAndSchoolDTO> messageDetailHomeAndSchoolDto;

    // The child a parent-side request names: the chosen child, or "" without one; "0" for a teacher when
    // `teacherAsZero`.
    static std::string currentChildId(bool teacherAsZero);

  protected:
    virtual void sendDetailRequest(SuccessBlock success, FailedBlock failure) = 0;
    // After each decoded reply, before the table reloads.
    virtual void didParseDetail() {}
    // The text the copy overlay copies.
    virtual std::string copiedText() const;

    // The record rows are built from: the loaded one, or an empty one until it arrives.
    const MessageDetailHomeAndSchoolDTO& shownDetail() const;
    // Gives the bar's right button the title "分享" and the share sheet the page's text form.
    void enableShare(MessageShareSheet::TextForm form);
    void setShareHidden(bool hidden);
    // Lets a long press on the cell open the copy overlay (once per cell).
    void attachCopyPress(ui::TableViewCell& cell);
    void showTip(const std::string& text, int seconds = kTipSeconds);
    // Wires the page as the table's data source and delegate, without indicator.
    void adoptTable();
    // A reused cell of the identifier, or a new one without selection style.
    template <class Cell>
    static std::shared_ptr<Cell> reusedCell(ui::TableView& table, const char* identifier) {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier));
        if (!cell) {
            cell = ui::make<Cell>(ui::TableViewCellStyle::Default, identifier);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        return cell;
    }

  private:
    Loading loading_;
    LatestRequest detailRequest_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<MessageShareSheet> shareSheet_;
    std::shared_ptr<MessageDetailHomeAndSchoolDTO> emptyDetail_;
};

}  // namespace lumesca
