/*
 * Lays the row out once in init, from top to bottom, then refills the same labels each time the
 * cell is given another note. The inherited button becomes the badge in the space left under the
 * text lines.
 */
#include "courseshop/NotesTableViewCell.h"

#include "courseshop/MyBagCellLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

constexpr double kNoteTextHeight = 50;
constexpr double kNoteLineHeight = 20;
constexpr double kNoteBadgeWidth = 80;
constexpr double kNoteBadgeHeight = 26;

}  // namespace

void NotesTableViewCell::init() {
    // Must come first: the base creates the button that is styled as the badge below.
    MybagCellBase::init();
    using namespace MyBagCellLayout;
    const double width = ui::Screen::main().width();
    setFrame({0, 0, width, kHeight});
    auto& content = *contentView();
    const double textWidth = width - 2 * kMargin;
    noteLabel_ = ui::make<labelInHomeworkCell>(ui::Rect{kMargin, kMargin, textWidth, kNoteTextHeight});
    noteLabel_->setFont(ui::Font::system(12));
    noteLabel_->setTextColor(ui::Color::darkGray());
    noteLabel_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    content.addSubview(noteLabel_);
    double y = kMargin + kNoteTextHeight;
    videoLabel_ = addLine(content, {kMargin, y, textWidth, kNoteLineHeight}, 12);
    y += kNoteLineHeight;
    dateLabel_ = addLine(content, {kMargin, y, textWidth, kNoteLineHeight}, 12);
    y += kNoteLineHeight;
    // Centres the badge in what remains of the row. Here y is 10 + 50 + 20 + 20 = 100, leaving 40
    // of the 140; (40 - 26) / 2 = 7 puts the badge at 107, ending at 133. A change to kHeight or
    // to a line height moves it along.
    styleBadge(*btnButton(),
               {kMargin, y + (kHeight - y - kNoteBadgeHeight) / 2, kNoteBadgeWidth, kNoteBadgeHeight},
               "视频播放");
}

void NotesTableViewCell::setContent_withIndexPath(const NotesModel& note, const ui::IndexPath& indexPath) {
    // Stores the new row first, so the cell does not go on reporting the row it showed before
    // reuse.
    MybagCellBase::setContent_withIndexPath(indexPath);
    noteLabel_->analyze(note.strNote);
    // For notes decoded through a subject group, this name already ends with the subject's name.
    videoLabel_->setText("视频:" + note.strName);
    dateLabel_->setText("记录时间:" + note.strDate);
}

}  // namespace lumesca
