#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/HomeworkListTableViewCellDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class ADTIMContacter;

// The one row view of every message list. The owner sets `delegate` (and `btnTagNumber` where it uses the
// tag), then calls one of the fills, which lays the row out for the record alone:
//   - the cards (sent and received messages): a bordered card as high as the text needs, H + 115, H being
//     the text's height in the system font 16 at the screen width less 60 (cardHeightForContent);
//   - the compact rows, 70 high: a name line, a one-line preview and a separator.
// The row itself sends one command, the cancel of a timed send, after asking. Main thread only.
class HomeworkListTableViewCell : public ui::TableViewCell, public CommonAlertViewDelegate {
  public:
    static constexpr double kCompactRowHeight = 70;
    static constexpr double kCardExtraHeight = 115;
    static constexpr double kCardContentFontSize = 16;
    static constexpr double kCardContentInset = 60;
    // The column tag of the teacher's outbox; the parent inbox tags every row with it.
    static constexpr int kShareColumnTag = 2001;
    static constexpr const char* kCancelTitle = "取消定时发送";
    // What a reader calls the row's buttons, after the row's person or card.
    static constexpr const char* kCallName = "打电话";
    static constexpr const char* kShareName = "分享";

    explicit HomeworkListTableViewCell(std::string reuseIdentifier = {});

    // The height of a card row showing this text (H + 115), and H alone.
    static double cardHeightForContent(const std::optional<std::string>& messageContent);
    static double cardContentHeight(const std::optional<std::string>& messageContent);
    // The same for a record's text, measured once for as long as the text and the screen width stay.
    static double cardHeightForRecord(const HomeworkListOutboxListDTO& record);
    // The name line of a sent card for a teacher: the recipients split at ";".
    static std::string recipientLine(const std::optional<std::string>& recvUserName);

    // ---- Fills ----
    // Sent-message card (teacher outbox).
    void homeAndeSchoolTeacherItem_content(const ui::IndexPath& indexPath,
                                           std::shared_ptr<HomeworkListOutboxListDTO> record);
    // Received-message card (teacher inbox, parent inbox).
    void homeAndeSchoolParentItem_content(const ui::IndexPath& indexPath,
                                          std::shared_ptr<HomeworkListOutboxListDTO> record);
    // Compact row with the subject tag (per-kind and homework lists).
    void homeworkItem_content(const ui::IndexPath& indexPath, std::shared_ptr<HomeworkListOutboxListDTO> record);
    // Compact row with a cancel button; `sendOrReceive` "1" received, "2" sent (office lists).
    void officeMessageItem_content_sendOrReceive(const ui::IndexPath& indexPath,
                                                 std::shared_ptr<HomeworkListOutboxListDTO> record,
                                                 const std::string& sendOrReceive);
    // Compact row with the kind tag at the right (parent notice list).
    void notificationItem_content(const ui::IndexPath& indexPath,
                                  std::shared_ptr<HomeworkListOutboxListDTO> record);
    // Compact row of a message template.
    void creatTemplateItem_content(const ui::IndexPath& indexPath, const std::string& templateTitle,
                                   const std::string& templateText);
    // Compact row of a dictionary with "time", "content" and "tittle".
    void homeworkListItem_content(const ui::IndexPath& indexPath, const nlohmann::json& item);
    // Compact row naming the recipients.
    void notificationCommentItem_content(const ui::IndexPath& indexPath,
                                         std::shared_ptr<HomeworkListOutboxListDTO> record);

    // ---- Actions ----
    void shareBtnClick(ui::Control& sender);
    void callPhoneBtnAction(ui::Control& sender);
    void replayBtnAction(ui::Control& sender);
    // Asks before cancelling the timed send of the message shown now.
    void cancleBtnClicked(ui::Control& sender);
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    std::shared_ptr<HomeworkListOutboxListDTO> listdto;
    int btnTagNumber = 0;
    std::weak_ptr<HomeworkListTableViewCellDelegate> delegate;
    ui::IndexPath indexPath{0, 0};

    // ---- Subviews, made on first use ----
    const std::shared_ptr<ui::Label>& homeworkTittle();
    const std::shared_ptr<ui::Label>& homeworkContent();
    const std::shared_ptr<ui::Label>& homeworkListDate();
    const std::shared_ptr<ui::Label>& homeworkSenTime();
    const std::shared_ptr<ui::Label>& homeworkContentTextView();
    const std::shared_ptr<ui::Label>& homeAndSchoolTypeLabel();
    const std::shared_ptr<ui::Label>& viewAllContentLabel();
    const std::shared_ptr<ui::View>& homeAndSchoolBackgroundView();
    const std::shared_ptr<ui::ImageView>& line();
    const std::shared_ptr<ui::Button>& callPhoneBtn();
    // Made by the first fill that uses them and kept for the row's next fills; null until then. A compact
    // row without a cancel drops it.
    const std::shared_ptr<ui::Button>& cancleBtn() const { return cancleBtn_; }
    const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
    // The reply slot; no fill places a control there.
    const std::shared_ptr<ui::Button>& replayBtn() const { return replayBtn_; }

  private:
    struct CardLayout {
        double width = 0;          // the screen's
        double contentHeight = 0;  // H
        double separatorBottom = 0;
        double barTop = 0;
    };

    // The logged-in role, read once per row: it cannot change while a list shows the row.
    bool isTeacher();
    static bool latticeIsOpen();
    static double cardContentHeight(const HomeworkListOutboxListDTO& record);
    static std::shared_ptr<ADTIMContacter> senderContact(const HomeworkListOutboxListDTO& record);
    // What every row shows of a send time: the day, its first ten characters.
    static std::string shownDate(const std::optional<std::string>& recvTime);

    std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, double fontSize, bool grey);
    // The card with the kind tag, subject tag, date, text and name line laid out, and the compact views
    // hidden. The caller stacks the card's pieces once its bar is placed too.
    CardLayout layOutCard(const HomeworkListOutboxListDTO& record, std::string_view kindTag);
    // The compact views in the content view with the card hidden; the name line left of the date.
    void layOutCompactRow(const std::optional<std::string>& subjectName, std::string nameLine,
                          std::string preview, const std::optional<std::string>& date);
    void showSubjectTag(const std::optional<std::string>& subjectName, ui::Rect shownFrame);
    // The cancel button, made with its title, colour and action when the row has none, placed at `frame`
    // with its title in the system font of `fontSize`; the caller puts it on top of its parent's subviews.
    const std::shared_ptr<ui::Button>& placeCancelButton(ui::Rect frame, double fontSize);
    // The card's share button, made when the row has none, placed under the separator; the caller puts it
    // on the card.
    const std::shared_ptr<ui::Button>& placeShareButton(const CardLayout& layout, bool shown);
    void dropCancelButton();

    std::shared_ptr<ui::Label> homeworkTittle_;
    std::shared_ptr<ui::Label> homeworkContent_;
    std::shared_ptr<ui::Label> homeworkListDate_;
    std::shared_ptr<ui::Label> homeworkSenTime_;
    std::shared_ptr<ui::Label> homeworkContentTextView_;
    std::shared_ptr<ui::Label> homeAndSchoolTypeLabel_;
    std::shared_ptr<ui::Label> viewAllContentLabel_;
    std::shared_ptr<ui::View> homeAndSchoolBackgroundView_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<ui::Button> callPhoneBtn_;
    std::shared_ptr<ui::Button> cancleBtn_;
    std::shared_ptr<ui::Button> shareBtn_;
    std::shared_ptr<ui::Button> replayBtn_;
    // The message the open cancel question is about, taken when it opened: the row may show another one by
    // the time it is answered.
    std::optional<std::string> cancelMessageId_;
    std::optional<bool> isTeacher_;
};

}  // namespace lumesca
