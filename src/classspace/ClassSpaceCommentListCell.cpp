/*
 * Builds and fills the table row of one comment. dequeueFilled gets a cell, reads four strings
 * from the JSON and hands them to the setter, which writes them into the views that init made;
 * init must therefore have run before any value is set. The cell is also the delegate of its text
 * view, so a touched link comes back to it.
 */
#include "classspace/ClassSpaceCommentListCell.h"

#include <nlohmann/json.hpp>

#include "classspace/ADTDiscussMsg.h"
#include "foundation/DataGetters.h"
#include "platform/net/URL.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextURLRun.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {

std::shared_ptr<ClassSpaceCommentListCell> ClassSpaceCommentListCell::dequeueFilled(ui::TableView& table,
                                                                                  const nlohmann::json& comment) {
    // No pooled cell and a pooled cell of another type both leave a null pointer after the cast,
    // and either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<ClassSpaceCommentListCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell) {
        cell = ui::make<ClassSpaceCommentListCell>(kReuseIdentifier);
    }
    cell->setValueHeadPic_withName_withText_withTime(
        dtoStringForKey(comment, "userimage"), dtoStringForKey(comment, "userName"),
        dtoStringForKey(comment, "text"), dtoStringForKey(comment, "time"));
    return cell;
}

ClassSpaceCommentListCell::ClassSpaceCommentListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void ClassSpaceCommentListCell::init() {
    ui::TableViewCell::init();
    // Columns are measured from the screen, not from the cell: at a width of 320 the time runs
    // from x 160 to 290. The avatar ends at y 50 and the text at 40 + 30 = 70, both inside the 80
    // points of kRowHeight.
    const double width = ui::Screen::main().width();
    headView_ = ui::make<RemoteImageView>(ui::Rect{10, 10, 40, 40});
    headView_->setImage(ui::Image::named("avatar_default@2x.png"));
    userLab_ = ui::make<ui::Label>(ui::Rect{60, 10, width - 160, 20});
    userLab_->setTextColor(ui::Color::rgb(53, 195, 169));
    userLab_->setFont(ui::Font::system(14));
    time_ = ui::make<ui::Label>(ui::Rect{width - 160, 10, 130, 20});
    time_->setTextAlignment(ui::TextAlignment::Right);
    time_->setTextColor(ui::Color::lightGray());
    time_->setFont(ui::Font::system(14));
    text_ = ui::make<labelInHomeworkCell>(ui::Rect{60, 40, width - 60, 30});
    text_->setTextColor(ui::Color::lightGray());
    text_->setFont(ui::Font::system(14));
    text_->setUserInteractionEnabled(true);
    // Held weakly because the cell owns the text view; a strong pointer back would keep both alive
    // for good.
    text_->setDelegage(std::weak_ptr<TQRichTextViewDelegate>(selfAs(this)));
    contentView()->addSubview(headView_);
    contentView()->addSubview(userLab_);
    contentView()->addSubview(time_);
    contentView()->addSubview(text_);
}

void ClassSpaceCommentListCell::setValueHeadPic_withName_withText_withTime(
    const std::optional<std::string>& headPic, const std::optional<std::string>& name,
    const std::optional<std::string>& text, const std::optional<std::string>& time) {
    if (headPic) {
        headView_->setImageForAllSDK_withDefaultImage(net::URL::withString(*headPic),
                                                      ui::Image::named("avatar_default@2x.png"));
    }
    // An empty string is a value too and blanks the label; only an absent one is skipped.
    if (name) {
        userLab_->setText(*name);
    }
    if (text) {
        // The text goes through discussShownText first, as the detail page does with the
        // discussion's own text, so both are shown in the same form.
        text_->setText(discussShownText(*text));
    }
    if (time) {
        time_->setText(*time);
    }
}

void ClassSpaceCommentListCell::richTextView_touchEndRun(TQRichTextView&,
                                                         const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

}  // namespace lumesca
