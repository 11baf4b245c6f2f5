#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"
#include "city/CityChannel.h"
#include "city/CityPager.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// The page cycle the city channel's paged lists share: a pull-down asks for page 1 and empties the rows, a
// load-more asks for the page after the records shown, ten records a page, with the waiting view up while a
// page is out. A list whose last page was short is at its end: a load-more then sends nothing and shows the
// list's end tip for 2 s. A page counts only when a good reply brings it, so a failed or refused load-more
// asks for the same page again; a page asked for before the latest pull-down is dropped, and a page adds
// only records not shown (one that moved down when another arrived on top is not listed twice).
// Subclasses send the request and turn records into rows. Main thread only.
class CityPagedListViewController : public SpeRefreshAndLoadViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
  public:
    static constexpr int kEndTipSeconds = 2;
    static constexpr int kFailureTipSeconds = 1;

    explicit CityPagedListViewController(Options options);
    void init() override;
    void viewWillAppear(bool animated) override;

    void requestData(bool refresh) override;

    // One row a record; a tap opens the record's detail page.
    int numberOfRows(ui::TableView&, int section) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    using RecordPages = PagedList<nlohmann::json>;

    // The records of every page, in row order.
    const std::vector<nlohmann::json>& succeedResultArr() const { return records_.rows(); }
    // The last page that landed, from 1 (1 until the first lands). It moves only when a page lands, so a
    // page that failed or was refused is asked again by the next pull-up.
    int nPage() const { return std::max(records_.nextPageNumber() - 1, 1); }
    // When set, the next appearance reloads from page 1.
    bool bNeedRefresh = false;

  protected:
    // Sends the request of one page ("%zi" text); exactly one of the callbacks follows.
    virtual void sendPage(const std::string& page, SuccessBlock success, FailedBlock failure) = 0;
    virtual void appendRow(const nlohmann::json& record) = 0;
    virtual void clearRows() = 0;
    virtual std::string endTip() const = 0;
    virtual std::string failureTip() const;
    // The kind of detail page a row opens, and the rows' height.
    virtual CityChannel::DetailKind detailKind() const = 0;
    virtual double rowHeight() const = 0;
    // A good reply to `page`: each list lands it through its own parser, which appends it (appendPage).
    virtual bool parsePage(const nlohmann::json& reply, const RecordPages::Page& page) = 0;
    // The records of a good page (an array; anything else holds none), landed through the list, and the
    // rows rebuilt from the records kept, none twice. False, and nothing changes, when the page is no longer
    // current.
    bool appendPage(const nlohmann::json& records, const RecordPages::Page& page);
    // The reply's "data" array, empty when it has none.
    static nlohmann::json recordsOf(const nlohmann::json& reply);
    // How many records the last page that landed held; a full page until one lands, and again after a
    // pull-down. A count below a full page is the list's end.
    std::int64_t lastPageCount() const { return lastPageCount_; }
    void showTip(const std::string& text, int seconds);

  private:
    void showPage(const nlohmann::json& reply, const RecordPages::Page& page);

    RecordPages records_{static_cast<std::size_t>(CityPager::kPageSize), [](const nlohmann::json& record) {
                             const auto id = record.find("id");
                             return id == record.end() || id->is_null() ? std::string() : id->dump();
                         }};
    std::int64_t lastPageCount_ = CityPager::kPageSize;
};

}  // namespace lumesca
