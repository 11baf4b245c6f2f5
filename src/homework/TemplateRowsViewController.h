#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/PagedList.h"
#include "homework/TemplateChanges.h"
#include "homework/TemplateListDTO.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// What the template list and the template search share: a table of templates (one section, a template row
// of HomeworkListTableViewCell each), their paging on the server and the answer to a deletion.
//
// A refresh asks for page 1 and a load-more for the page after the rows shown, ten a page, adding only
// templates not shown yet; a refused or failed load-more is asked for again by the next one. Only the
// latest request's reply is applied: a refresh replaces the rows, a load-more appends them, a refused reply
// shows its "msg" and a transport failure "请求失败" for 1 s, keeping the rows. A template deleted while a
// page is on its way does not come back with it. The waiting view and the refresh controls end whatever
// the reply.
// Main thread only.
class TemplateRowsViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
  public:
    static constexpr int kTipSeconds = 1;
    static constexpr int kDeletedTipSeconds = 2;
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr const char* kTemplateDeleted = "模板删除成功";
    static constexpr const char* kDeleteNotification = TemplateChanges::kTemplateDeleted;
    static constexpr const char* kCellIdentifier = "cellIdentify";

    explicit TemplateRowsViewController(Options options);
    ~TemplateRowsViewController() override;

    void viewDidLoad() override;

    // What follows a template deleted ("delete"): page 1 again, then "模板删除成功" for 2 s over the screen.
    virtual void reloadself(const os::Notification& notification);

    // ---- Table ----
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& table,
                                                     const ui::IndexPath& indexPath) override;

    // The templates of what the list shows (a tab, a search), ten a page on the server.
    static constexpr std::size_t kPageSize = 10;
    using Templates = PagedList<TemplateListDTO>;

    // The templates of a good reply to `page`, landed through the list: a first page's replace the rows
    // shown (`parseTemplateList`), a next page's follow them, only those not shown yet
    // (`parseReloadTemplateList`); the table reloads. Nothing lands for a page no longer current or for a
    // page of the other kind; true when the rows landed.
    bool parseTemplateList(const nlohmann::json& reply, const Templates::Page& page);
    bool parseReloadTemplateList(const nlohmann::json& reply, const Templates::Page& page);

  private:
    Templates templates_;

  public:
    // The rows in reply order.
    const std::vector<TemplateListDTO>& templateListArr = templates_.rows();
    // The last page that landed, from 1; 0 before the first. It moves only when a page lands, so a page
    // that failed or was refused is asked again by the next pull-up.
    int requestPage() const { return templates_.nextPageNumber() - 1; }

  protected:
    using PageSender =
        std::function<void(const std::string& page, SuccessBlock success, FailedBlock failure)>;

    // Asks for page 1 (isHeader) or the page after the rows shown, with the waiting view.
    void loadPage(bool isHeader, const PageSender& send);
    // What the list shows is set anew (a tab, a search): the rows and the replies on their way go at once,
    // and the next load-more continues from page 1 of `key`.
    void forgetShownRows(const std::string& key);
    // A template the server deleted leaves the list; its row, if it was shown.
    std::optional<std::size_t> removeTemplateWithId(const std::string& templateId);

    // Starts following the templates' owner (TemplateChanges): a deletion (reloadself) and a template saved
    // of the kind shown (page 1 again, without a tip), at once while the list shows, else as it next
    // appears. The back button ends both.
    void observeTemplateChanges();
    // The kind of templates the list shows: a save of another kind does not concern it.
    virtual std::string shownTemplateType() const = 0;
    // Presents the template's deletion page modally, without animation.
    void presentDeletePage(const TemplateListDTO& row);

    virtual double rowHeight() const = 0;
    virtual bool showsDisclosureIndicator() const { return true; }
    virtual void didSelectTemplate(const TemplateListDTO& row) = 0;
    // Where a refused or failed page says so.
    virtual std::shared_ptr<ui::View> tipParentForPage(bool isHeader);

  private:
    void applyPage(const nlohmann::json& reply, const Templates::Page& page);
    bool landTemplates(const nlohmann::json& reply, const Templates::Page& page);
};

}  // namespace lumesca
