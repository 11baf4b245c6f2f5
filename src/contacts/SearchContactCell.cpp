/*
 * Lays out one search-result row and fills it from a model. `init` builds the subviews once, and
 * `setModel` then sets texts, name position and call button for whichever result the cell is to
 * show, so both outcomes of each condition are written out for a reused cell. A tap on the button
 * passes the current model to the delegate and records the operation. `init` must come before
 * `setModel`, which uses the subviews unchecked.
 */
#include "contacts/SearchContactCell.h"

#include <algorithm>

#include <fmt/format.h>

#include "contacts/ContactCall.h"
#include "contacts/SearchContactModel.h"
#include "foundation/LoginKeys.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

// The index path is only stored here and `setModel` leaves it alone, so whoever reuses the cell
// for another row has to set `indexPath` again.
std::shared_ptr<SearchContactCell> SearchContactCell::initWithStyle_reuseIdentifier_indexPath(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, const ui::IndexPath& indexPath) {
    auto cell = ui::make<SearchContactCell>(style, reuseIdentifier);
    cell->indexPath = indexPath;
    return cell;
}

SearchContactCell::SearchContactCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void SearchContactCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(true);

    avatar_ = ui::make<ClassIconImageView>(ui::Rect{20, 10, 40, 40});
    addSubview(avatar_);
    // The name keeps to the left half: on a screen 320 wide it runs from 70 to 160, while the call
    // button takes 220 to 241.
    nameLabel_ = ui::make<ui::Label>(ui::Rect{70, 15, width / 2 - 70, 20});
    nameLabel_->setFont(ui::Font::system(14));
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setBackgroundColor(ui::Color::clear());
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setNumberOfLines(0);
    addSubview(nameLabel_);
    parentsLabel_ = ui::make<ui::Label>(ui::Rect{70, 35, width / 2 - 70, 20});
    parentsLabel_->setFont(ui::Font::system(12));
    parentsLabel_->setTextColor(ui::Color::lightGray());
    addSubview(parentsLabel_);
    callButton_ = ui::make<ui::Button>(ui::Rect{width - 100, 15, 21, 21});
    callButton_->setAccessibilityLabel(ContactCall::kCallName);
    callButton_->addTarget(selfAs(this), &SearchContactCell::telBtnClicked, ui::ControlEvent::TouchUpInside);
    addSubview(callButton_);
    // The line ends at 59.5 + 0.5 = 60, the bottom edge given by `kRowHeight`, so a new row height
    // has to move it too.
    auto bottomLine = ui::make<ui::View>(ui::Rect{0, 59.5, width, 0.5});
    bottomLine->setBackgroundColor(ui::Color::gray());
    bottomLine->setAlpha(0.4);
    addSubview(bottomLine);
}

void SearchContactCell::setModel(std::shared_ptr<SearchContactModel> model) {
    model_ = std::move(model);
    // A null model leaves the last texts and button in place; only `model_` is emptied.
    if (!model_) {
        return;
    }
    avatar_->setNewImage_WithSpeWith_withDefaultImg(model_->m_strMid, 1, "avatar_default");
    nameLabel_->setText(model_->m_strName);
    avatar_->setSpokenOwner(model_->m_strName);
    callButton_->setAccessibilityLabel(ui::spokenInRow(model_->m_strName, ContactCall::kCallName));
    const double width = ui::Screen::main().width();
    // Counting commas gives 1 even for an empty text, so presence is tested first. With "a,b"
    // there is one comma, and the label reads "2位家长".
    if (ContactCall::isNumberPresent(model_->m_parents)) {
        // Every comma starts another parent, a trailing one included.
        const auto count = std::count(model_->m_parents.begin(), model_->m_parents.end(), ',') + 1;
        parentsLabel_->setText(fmt::format("{}位家长", count));
        nameLabel_->setFrame({70, 15, width / 2 - 70, 20});
    } else {
        // With no parents line below it the name moves down from 15 to 20, filling 20 to 40 and so
        // centred in the 60-point row.
        parentsLabel_->setText(" ");
        nameLabel_->setFrame({70, 20, width / 2 - 70, 20});
    }
    // The plan flag is read each time a model is set; a row already filled keeps its button as it
    // was until the next `setModel`.
    const bool planOpen = os::UserDefaults::standard()->integerForKey(KEY_ISOPEN_LATTICE) != 0;
    const bool callable = planOpen && ContactCall::isNumberPresent(model_->m_strShortDn);
    callButton_->setImage(callable ? ui::Image::named("1-通话_03.png") : nullptr);
    callButton_->setHidden(!callable);
}

void SearchContactCell::telBtnClicked(ui::Control&) {
    // The delegate is held weakly and may be gone by now; the operation is recorded either way.
    if (const auto delegate = m_delegate.lock()) {
        delegate->onTelBtnClicKed(model_);
    }
    SqliteDataManager::sharedInstance().updateUserOperation(kCallOperation);
}

}  // namespace lumesca
