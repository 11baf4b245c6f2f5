/*
 * Drives a detail table whose sections are an ordered list of kinds and not fixed numbers.
 * sections() gives the order, sectionAt turns a table section into its kind, and the methods for
 * headers, row counts, heights, cells and taps all branch on that kind. They read the content from
 * shownDetail() at each call, so a reload is enough to show new data. A new kind needs its own
 * case in heightForRow and cellForRow.
 */
#include "homeschool/SentMessageDetailViewController.h"

#include "api/HttpConnctionManager.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/ReadedDetailViewController.h"
#include "homeschool/RepliedDetailViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

SentMessageDetailViewController::SentMessageDetailViewController()
    : MessageDetailViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                                      ui::TableViewStyle::Plain, false, false, false),
                                  Loading::FirstAppearance) {}

SentMessageDetailViewController::~SentMessageDetailViewController() = default;

void SentMessageDetailViewController::viewDidLoad() {
    MessageDetailViewController::viewDidLoad();
}

// The message is named by dataMarkId, which must be set before the request goes out. The list type
// is fixed to sent messages, while detailKind() supplies the message kind. Both blocks are moved
// into the call and must not be used here afterwards.
void SentMessageDetailViewController::sendDetailRequest(SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageDetail_type_smsMessageType_successBlock_failedBolck(
        dataMarkId, std::string(MessageKinds::kListSent), detailKind(), std::move(success), std::move(failure));
}

SentMessageDetailViewController::Section SentMessageDetailViewController::sectionAt(int section) const {
    const auto& all = sections();
    // An index outside the list is read as Text and never reaches the vector. With five sections,
    // -1 and 5 both give Text.
    return section >= 0 && static_cast<std::size_t>(section) < all.size() ? all[static_cast<std::size_t>(section)]
                                                                          : Section::Text;
}

const std::vector<SentMessageDetailViewController::Section>& SentMessageDetailViewController::stateAndContentSections() {
    // The list is built once, on first use, and lives until the program ends, which keeps the
    // returned reference valid. It has no Votes entry, so a table using it shows no vote rows.
    static const std::vector<Section> kSections{Section::Sender, Section::Counts, Section::Text, Section::Voice,
                                                Section::Photos};
    return kSections;
}

// Makes a new view at each call. The caption is inset by 20 on both sides, so a width of 320
// leaves it 280.
std::shared_ptr<ui::View> SentMessageDetailViewController::captionBand(const std::string& caption) {
    const double width = ui::Screen::main().width();
    auto band = ui::make<ui::View>(ui::Rect{0, 0, width, 20});
    band->setBackgroundColor(ui::Color::rgb(208, 208, 208));
    auto label = ui::make<ui::Label>(ui::Rect{20, 5, width - 40, 20});
    label->setTextColor(ui::Color::hex("#7D7D7D"));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(caption);
    band->addSubview(label);
    return band;
}

// ---- Table ----

std::optional<double> SentMessageDetailViewController::heightForHeader(ui::TableView&, int section) {
    const Section kind = sectionAt(section);
    // The kinds with a full header height must be the ones that get a band in viewForHeader;
    // otherwise a caption has no room or an empty gap appears. The other kinds get a height too
    // small to see.
    return kind == Section::Counts || kind == Section::Text ? kCaptionHeaderHeight : 0.000001;
}

std::shared_ptr<ui::View> SentMessageDetailViewController::viewForHeader(ui::TableView&, int section) {
    switch (sectionAt(section)) {
        case Section::Counts:
            return captionBand("状态");
        case Section::Text:
            return captionBand("内容");
        default:
            return nullptr;
    }
}

int SentMessageDetailViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(sections().size());
}

int SentMessageDetailViewController::numberOfRows(ui::TableView&, int section) {
    // The two Counts rows correspond to the two pages that didSelectRow opens. Votes has one row
    // per entry and none for an empty list. Every other kind keeps one row even without content,
    // and heightForRow can then collapse it, as it does for a message without voice.
    switch (sectionAt(section)) {
        case Section::Counts:
            return 2;
        case Section::Votes:
            return static_cast<int>(shownDetail().voteJson.size());
        default:
            return 1;
    }
}

std::optional<double> SentMessageDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& detail = shownDetail();
    // The switch has no default, so a compiler that checks enum switches can report a kind without
    // a height. The return after it only serves a value outside the enum.
    switch (sectionAt(indexPath.section)) {
        case Section::Sender:
            return CommentDetailTableViewCell::sendPersonRowHeight(&detail);
        case Section::Counts:
            return kCountsRowHeight;
        case Section::Votes:
            return detail.voteJson.empty() ? 0 : 44;
        case Section::Text:
            return CommentDetailTableViewCell::contentRowHeight(&detail);
        case Section::Voice:
            return detail.msgAttachmentVoice.empty() ? 0 : 44;
        case Section::Photos:
            return CommentDetailTableViewCell::photoRowHeight(&detail);
    }
    return 0;
}

std::shared_ptr<ui::TableViewCell> SentMessageDetailViewController::cellForRow(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    const auto& detail = shownDetail();
    switch (sectionAt(indexPath.section)) {
        case Section::Sender: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "sendPersonCell");
            // tintsSender() decides both the background and the builder, and the two belong
            // together: the tinted row is filled by the notification builder, the plain one by the
            // comment builder.
            if (tintsSender()) {
                cell->contentView()->setBackgroundColor(ui::Color::hex("#F5F5F5"));
                cell->creatNotificationDetailSendPersonCellItem(detail);
            } else {
                cell->creatCommentDetailSendPersonCellItem(detail);
            }
            return cell;
        }
        case Section::Counts: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "checkCell");
            // Both Counts rows come through this one call, so the index path goes along to tell
            // them apart.
            cell->creatCommentDetailReadWriteStateCell_MessageDetail(indexPath, detail);
            return cell;
        }
        case Section::Votes: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "voteCell");
            cell->creatCommentDetailVoteDetailCell_MessageDetail(indexPath, detail);
            return cell;
        }
        case Section::Text: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "contentCell");
            cell->creatCommentDetailContentCell(detail);
            return cell;
        }
        case Section::Voice: {
            auto cell = reusedCell<HomeworkTableViewCell>(table, "voiceCell");
            // Without a voice file the cell is returned unfilled, which is not seen because
            // heightForRow gives that row a height of 0.
            if (!detail.msgAttachmentVoice.empty()) {
                cell->creatDetailVoiceCellItemNow_indexPath(messageDetailHomeAndSchoolDto);
            }
            return cell;
        }
        case Section::Photos: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "imageCell");
            // Set on each pass, so that new and reused cells alike report to this screen.
            cell->setDelegate(std::static_pointer_cast<CommentDetailTableViewCellDelegate>(selfAs(this)));
            cell->creatDetailImageCell_imageArr_MessageDetail(indexPath, {}, detail);
            return cell;
        }
    }
    return nullptr;
}

void SentMessageDetailViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const Section section = sectionAt(indexPath.section);
    // Votes are handled before the navigation check, so a tap on one works even when the screen
    // has no navigation controller.
    if (section == Section::Votes) {
        didSelectVote(indexPath.row);
        return;
    }
    const auto navigation = navigationController();
    if (section != Section::Counts || !navigation) {
        return;
    }
    // Both pages share this base type, so the id is set in one place for either. It is set before
    // the push, so the page already knows its message when it appears.
    std::shared_ptr<MemberStateListViewController> page;
    if (indexPath.row == 0) {
        page = ui::make<ReadedDetailViewController>();
    } else {
        page = ui::make<RepliedDetailViewController>();
    }
    page->dataMarkId = dataMarkId;
    navigation->pushViewController(page, true);
}

}  // namespace lumesca
