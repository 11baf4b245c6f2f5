#pragma once

#include <string>
#include <vector>

#include "homeschool/MessageDetailViewController.h"

namespace lumesca {

// What the teacher's details of a sent notice, remark or homework share: sections of the sender block, the
// read and reply proportions (row 0 opens who has read, row 1 who has replied), the text, the voice and the
// photos, in the order the page names. Loads once, on the first appearance. Main thread only.
class SentMessageDetailViewController : public MessageDetailViewController {
  public:
    enum class Section { Sender, Counts, Votes, Text, Voice, Photos };

    static constexpr double kCountsRowHeight = 120;
    static constexpr double kCaptionHeaderHeight = 30;

    SentMessageDetailViewController();
    ~SentMessageDetailViewController() override;

    void viewDidLoad() override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // "状态" over the proportions and "内容" over the text; no other section has a header.
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 0.000001; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Sender, proportions, text, voice, photos: the remark's and the homework's order.
    static const std::vector<Section>& stateAndContentSections();
    // A grey band with a caption, the section headers "状态" and "内容" are.
    static std::shared_ptr<ui::View> captionBand(const std::string& caption);

  protected:
    // The sections, in order.
    virtual const std::vector<Section>& sections() const = 0;
    virtual std::string detailKind() const = 0;
    // The sender block's tinted variant.
    virtual bool tintsSender() const { return false; }
    void sendDetailRequest(SuccessBlock success, FailedBlock failure) override;
    Section sectionAt(int section) const;
    // A vote option row was tapped.
    virtual void didSelectVote(int /*row*/) {}
};

}  // namespace lumesca
