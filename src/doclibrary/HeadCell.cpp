/*
 * Shows the current search word in a table row and, on a tap, asks through an alert whether to
 * drop it. The label's text doubles as the state: empty means there is no word, and `touched` then
 * does nothing.
 */
#include "doclibrary/HeadCell.h"

#include "foundation/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"

namespace lumesca {

HeadCell::HeadCell() : BWBaseTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, kSepLineNone) {}

void HeadCell::init() {
    BWBaseTableViewCell::init();
    contentView()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    textLabel()->setFont(ui::Font::system(12));
}

void HeadCell::setSearchWord(const std::optional<std::string>& word) {
    if (!word || word->empty()) {
        textLabel()->setText("");
        return;
    }
    const std::string shown = "您查询的是: " + *word;
    ui::AttributedString text(shown);
    // Counted in UTF-16 units: five characters and the colon make 6. With a three-letter word the
    // text has 10 units, so the range is 4 long.
    constexpr std::size_t kHeadCellWordStart = 6;
    text.addForegroundColor({kHeadCellWordStart, Utf16::length(shown) - kHeadCellWordStart},
                            ui::Color::rgb(0, 122, 255));
    textLabel()->setAttributedText(std::move(text));
}

void HeadCell::touched() {
    if (textLabel()->text().empty()) {
        return;
    }
    const auto alert = ui::make<ui::AlertView>("提示", "删除该关键字", std::string("取消"),
                                               std::vector<std::string>{"删除"});
    // Index 0 is the cancel button and 1 is "删除". The delegate is held weakly, since it may be
    // gone when the alert is answered.
    alert->setHandler([weak = delegate_](ui::Alert&, int index) {
        if (const auto delegate = weak.lock(); delegate && index == 1) {
            delegate->headReloadData();
        }
    });
    alert->show();
}

}  // namespace lumesca
