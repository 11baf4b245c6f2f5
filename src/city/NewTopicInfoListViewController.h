#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/InfoItem.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

// The featured-news feed ("精彩资讯"): articles 25 a page in groups of four, each group a section headed by
// its first article's time; the last group holds whatever is left, so no article is hidden. With a stored
// featured-news push ("newconsult") the table's header links to that article's page. A page counts only
// once it arrived, so a failed load-more asks for the same page again. Main thread only.
class NewTopicInfoListViewController : public SpeRefreshAndLoadViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "精彩资讯";
    static constexpr std::int64_t kPageSize = 25;
    static constexpr int kGroupSize = 4;
    static constexpr const char* kRowStatisticType = "3";

    NewTopicInfoListViewController();
    void init() override;
    void viewDidLoad() override;

    void requestData(bool refresh) override;
    // Opens the stored push's article page.
    void headBtnAction();

    // An article of a "msglist" element.
    static InfoItem articleOf(const nlohmann::json& element);

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::vector<InfoItem>& articles() const { return articles_.rows(); }
    // The last page that landed, from 1; 0 before the first. It moves only when a page lands, so a page that
    // failed or was refused is asked again by the next pull-up.
    int page() const { return articles_.nextPageNumber() - 1; }
    const std::shared_ptr<ui::Button>& headButton() const { return headButton_; }

  private:
    void buildHeader();
    using ArticlePages = PagedList<InfoItem>;

    void showPage(const nlohmann::json& reply, const ArticlePages::Page& page);
    std::size_t articleIndex(const ui::IndexPath& indexPath) const;

    // The articles by id and where the next page starts: a page adds only articles not shown.
    ArticlePages articles_{static_cast<std::size_t>(kPageSize),
                           [](const InfoItem& item) { return item.itemId; }};
    std::shared_ptr<ui::Button> headButton_;
};

}  // namespace lumesca
