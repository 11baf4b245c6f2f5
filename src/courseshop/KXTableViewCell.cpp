/*
 * Builds one video row in code and fills it from a model. init creates the subviews once, setModel
 * rewrites their contents whenever the row is given another video, and a button tap passes through
 * freeWatchClicked to the delegate with the model held at that moment. init has to run before
 * setModel, which uses the cover and labels without null checks.
 */
#include "courseshop/KXTableViewCell.h"

#include "foundation/ColorExpanded.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

constexpr double kVideoCellMargin = 10;
constexpr double kVideoCellTitleHeight = 40;
constexpr double kVideoCellAuthorHeight = 20;
constexpr double kVideoCellButtonHeight = 25;
constexpr double kVideoCellButtonWidth = 80;

}  // namespace

// The style is fixed here because init decides by it whether the button exists; a cell can't be
// reused for another style.
KXTableViewCell::KXTableViewCell(std::string reuseIdentifier, int tableStyle)
    : BWBaseTableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      tableStyle_(tableStyle) {}

std::shared_ptr<KXTableViewCell> KXTableViewCell::initWithReuseIdentifier_tableStyle(
    const std::string& reuseIdentifier, int tableStyle) {
    // The cell must be owned by a shared_ptr, since init takes a weak pointer to it through
    // selfAs.
    return ui::make<KXTableViewCell>(reuseIdentifier, tableStyle);
}

void KXTableViewCell::init() {
    BWBaseTableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    setFrame({0, 0, width, kHeight});
    setLeftSeplineSpace(kSepLineInset);
    const double half = width / 2;
    // With a width of 375 the cover starts at 10 and is 167.5 wide and 80 high; the texts start at
    // 187.5 and are 177.5 wide.
    icon_ = ui::make<RemoteImageView>(ui::Rect{kVideoCellMargin, kVideoCellMargin,
                                               half - 2 * kVideoCellMargin, kHeight - 2 * kVideoCellMargin},
                                      ui::Image::named(kPlaceholderImage));
    contentView()->addSubview(icon_);
    const double right = half;
    const double textWidth = width - right - kVideoCellMargin;
    titleLabel_ =
        ui::make<labelInHomeworkCell>(ui::Rect{right, kVideoCellMargin, textWidth, kVideoCellTitleHeight});
    titleLabel_->setFont(ui::Font::system(15));
    titleLabel_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(titleLabel_);
    authorLabel_ = ui::make<labelInHomeworkCell>(
        ui::Rect{right, kVideoCellMargin + kVideoCellTitleHeight, textWidth, kVideoCellAuthorHeight});
    authorLabel_->setFont(ui::Font::system(12));
    // The colour parser returns an optional, so dark gray stands in if the text can't be read.
    authorLabel_->setTextColor(ColorExpanded::colorWithHexString("#6C6C6C").value_or(ui::Color::darkGray()));
    authorLabel_->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(authorLabel_);
    if (tableStyle_ == kFreeTrialStyle) {
        // Placed from the bottom edge up: 100 - 10 - 25 puts its top at 65.
        freeWatchButton_ =
            ui::make<ui::Button>(ui::Rect{right, kHeight - kVideoCellMargin - kVideoCellButtonHeight,
                                          kVideoCellButtonWidth, kVideoCellButtonHeight});
        freeWatchButton_->setBackgroundImage(ui::Image::named("kxorder"));
        freeWatchButton_->setTitle(kFreeWatchTitle);
        freeWatchButton_->setTitleColor(ui::Color::white());
        freeWatchButton_->titleLabel()->setFont(ui::Font::system(13));
        // The cell owns the button and the button owns this action, so a strong capture would
        // close a cycle and the cell would never be freed.
        freeWatchButton_->addAction(ui::ControlEvent::TouchUpInside,
                                    [weak = std::weak_ptr<KXTableViewCell>(selfAs(this))](ui::Control&) {
                                        if (const auto cell = weak.lock()) {
                                            cell->freeWatchClicked();
                                        }
                                    });
        contentView()->addSubview(freeWatchButton_);
    }
}

// Null is allowed and shows a default model's values. Both texts and the cover are set on every
// call, so a reused cell keeps nothing of the previous video.
void KXTableViewCell::setModel(KXDataModel::Ptr model) {
    model_ = std::move(model);
    const KXDataModel empty;
    const KXDataModel& shown = model_ ? *model_ : empty;
    titleLabel_->setText(shown.title.value_or(""));
    authorLabel_->setText("主讲人:  " + shown.author.value_or(""));
    icon_->setImageForAllSDK_withDefaultImage(net::URL::withString(shown.pic_path.value_or("")),
                                              ui::Image::named(kPlaceholderImage));
}

void KXTableViewCell::freeWatchClicked() {
    // Locking keeps the listener alive during the call. The model test matters to the listener,
    // which dereferences what it is given.
    if (const auto listener = delegate.lock(); listener && model_) {
        listener->freeWatchWithVideoPath(model_);
    }
}

}  // namespace lumesca
