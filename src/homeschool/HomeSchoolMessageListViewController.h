#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/PagedList.h"
#include "homeschool/HomeAndSchoolSelectionColumns.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/HomeworkListTableViewCellDelegate.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/SelectMonthView.h"

namespace lumesca {

class HomeworkListTableViewCell;

// What the teacher's home-school list and the parent's inbox share: two columns over one month of
// messages, ten to a page, with pull-down reload and pull-up load-more; card rows; the call, the reply by
// chat and the share sheet of a row.
//
// Pages: a reload asks for page 1 and load-more for the page holding the row after those the server gave
// (a deletion moves the server's list up), adding only messages not shown yet. No load-more is asked while
// a reload is out, and only the latest request's reply lands: an older reply's waiting view and refresh
// indicators still end, but the rows stay. What the list shows (its column, month, and the subclass's
// search, tab or child) is its key: a switch empties the rows until its own first page arrives, so a failed
// switch shows an empty list with the failure said, never the rows of what it left.
//
// The subclass names its columns, sends the list command, fills the rows and opens a row's detail.
// Main thread only.
class HomeSchoolMessageListViewController : public SpeRefreshAndLoadViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public HomeAndSchoolSelectionColumnsDelegate,
                                            public SelectMonthViewDelegate,
                                            public HomeworkListTableViewCellDelegate,
                                            public CommonAlertViewDelegate {
  public:
    static constexpr int kFirstColumnTag = HomeAndSchoolSelectionColumns::kFirstColumnTag;
    static constexpr int kSecondColumnTag = kFirstColumnTag + 1;
    static constexpr double kBarHeight = 40;
    static constexpr double kSectionGap = 20;
    static constexpr int kTipSeconds = 1;
    // The rows a page of the list commands holds.
    static constexpr std::size_t kRowsPerPage = 10;
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr const char* kNoNumber = "号码不存在 无法拨打对方电话";
    static constexpr const char* kUpdateUseImage = "UpdateUseImage";

    HomeSchoolMessageListViewController();
    ~HomeSchoolMessageListViewController() override;

    void init() override;
    void viewDidLoad() override;

    // What the list shows: its column, its month, and what the subclass adds (a search, a tab, a child).
    struct ListKey {
        int column = kFirstColumnTag;
        std::string month;
        std::string detail;
        bool operator==(const ListKey&) const = default;
    };
    using Messages = PagedList<std::shared_ptr<HomeworkListOutboxListDTO>, ListKey>;

    // true: page 1 of the shown column and month; false: the page after the rows shown.
    void requestData(bool isHeader) override;
    // The rows of a good reply to `page`, landed through the list: a first page's replace the rows shown
    // (`parseHomeworkListData`), a next page's follow them, only those not shown yet
    // (`parseHomeworkListLoadData`). Nothing lands for an absent reply, for a page no longer current or for
    // a page of the other kind; true when the rows landed.
    bool parseHomeworkListData(const nlohmann::json& reply, const Messages::Page& page);
    bool parseHomeworkListLoadData(const nlohmann::json& reply, const Messages::Page& page);

    // ---- Columns and months ----
    void btnActionHomeAndSchoolSelectionColumnsDelegate_btnTag(ui::Control& button, int btnTag) override;
    void previousMonthBtnActionSelectMonthViewDelegate(os::Seconds date) override;
    void nextMonthBtnActionSelectMonthViewDelegate(os::Seconds date) override;

    // ---- Table ----
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // ---- Rows' reports ----
    void needRefreshWithMessageID(const std::string& messageId) override;
    void shareBtnClickWithMessageID(const std::string& messageId) override;
    void callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(ui::Control& button,
                                                                       const ui::IndexPath& indexPath) override;
    void replayBtnActionHomeworkListTableViewCellDelegate_indexPath(ui::Control& button,
                                                                    const ui::IndexPath& indexPath) override;
    // The call confirmation's answer.
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // Opens the share sheet for the last row with that message id.
    void createShareViewWithMessageID(const std::string& messageId);
    void updateUserImageMethod();

    int btnTagNumber = kFirstColumnTag;
    // The messages shown, in row order.
    const std::vector<std::shared_ptr<HomeworkListOutboxListDTO>>& homeworkListArr() const {
        return messages_.rows();
    }
    std::string currentSelectDate;
    // The last page that landed, from 1; 0 before the first. It moves only when a page lands, so a page that
    // failed or was refused is asked again by the next pull-up.
    int currentPage() const { return messages_.nextPageNumber() - 1; }
    std::string keyValueStr;
    std::string smsMessageTypeStr;
    std::vector<std::string> btnNameArr;
    std::shared_ptr<HomeAndSchoolSelectionColumns> selectionColumsView;
    std::shared_ptr<SelectMonthView> changeMonthView;
    const std::shared_ptr<MessageShareSheet>& shareSheet() const { return shareSheet_; }

    // The month of a moment as the list commands take it, "yyyyMM" in the device's time zone.
    static std::string monthText(os::Seconds moment);

  protected:
    // The list command for one page of the shown column.
    virtual void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) = 0;
    // The kind filter of a column.
    virtual std::string filterOfColumn(int btnTag) const = 0;
    virtual const char* cellIdentifier() const = 0;
    virtual void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                          std::shared_ptr<HomeworkListOutboxListDTO> record) = 0;
    // A row tap.
    virtual void openRecord(const HomeworkListOutboxListDTO& record) = 0;
    virtual MessageShareSheet::TextForm shareTextForm() const = 0;
    // A decoded row before it is listed.
    virtual void prepareRecord(HomeworkListOutboxListDTO& /*record*/) {}
    // The child a row's reply mark goes as: "0" for a teacher, else the app-wide current child. A list that
    // serves a child of its own says which.
    virtual std::string childIdOfRows();

    // What the list shows beyond its column and month changed (a search, a tab, a child): the rows and the
    // replies on their way go at once, so until the new first page arrives the list shows none of what it
    // left. The caller asks for that page.
    void switchListTo(std::string detail);
    // A message the server deleted leaves the list, and no page on its way brings it back; its row, if shown.
    std::optional<std::size_t> removeMessageWithId(const std::string& messageId);
    // The server deleted a message, whichever page asked: its row leaves the list.
    virtual void messageDeleted(const std::string& messageId);
    // Pushes a screen made by class name, configured first; false when the name makes nothing.
    bool pushScreen(std::string_view className, const std::function<void(ui::ViewController&)>& configure);
    std::shared_ptr<HomeworkListOutboxListDTO> recordAt(int section) const;

  private:
    bool landRows(const nlohmann::json& reply, const Messages::Page& page);
    void handlePage(const nlohmann::json& reply, const Messages::Page& page);
    std::vector<std::shared_ptr<HomeworkListOutboxListDTO>> decodeRows(const nlohmann::json& reply);
    void showKey(ListKey key);
    void showMonth(os::Seconds date);
    void layOutBars();
    void showAlert(const std::string& title, const std::string& message) const;
    void dial(const HomeworkListOutboxListDTO& record);

    std::shared_ptr<MessageShareSheet> shareSheet_;
    // The section gaps made so far; those no table holds are handed out again.
    std::vector<std::shared_ptr<ui::View>> sectionGaps_;
    Messages messages_;
    // The row whose sender the open call question is about, taken when it opened.
    std::shared_ptr<HomeworkListOutboxListDTO> callRecord_;
};

}  // namespace lumesca
