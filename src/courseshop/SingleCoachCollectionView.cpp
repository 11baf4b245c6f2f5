/*
 * Shows one titled section: a coloured bar, a title, an optional button on the right and a
 * two-column grid of square cells. The constructor only stores the items and texts; init builds
 * the subviews from them and sets the view's height from the grid, which then asks this view for
 * its cells. Taps go to the delegate along with this view's tag, so one listener can tell several
 * sections apart. sectionInfo stands apart from the view's state and prepares a reply's
 * recommendations as a title, a button name and an item list.
 */
#include "courseshop/SingleCoachCollectionView.h"

#include "courseshop/SingleCoachCollectionViewCell.h"
#include "foundation/ColorExpanded.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kCoachSectionLineHeight = 20;
constexpr double kCoachSectionGridTop = 30;
constexpr double kCoachSectionGap = 10;

}  // namespace

// Anything but an array is replaced by an empty one, so the size and index lookups below can rely
// on an array and a bad source shows an empty grid.
SingleCoachCollectionView::SingleCoachCollectionView(ui::Rect frame, nlohmann::json items, std::string title,
                                                     std::string buttonName)
    : View(frame),
      arrItems_(items.is_array() ? std::move(items) : nlohmann::json::array()),
      title_(std::move(title)),
      buttonName_(std::move(buttonName)) {}

std::shared_ptr<SingleCoachCollectionView>
SingleCoachCollectionView::initWithFrame_withDataSource_withTitle_withBtnName(ui::Rect frame,
                                                                              const nlohmann::json& items,
                                                                              const std::string& title,
                                                                              const std::string& buttonName) {
    return ui::make<SingleCoachCollectionView>(frame, items, title, buttonName);
}

void SingleCoachCollectionView::init() {
    View::init();
    const double width = bounds().width();
    // The 30 is three gaps of 10: left inset, middle and right inset. On a screen 390 wide the
    // side is 180, and 10 + 180 + 10 + 180 + 10 fills the width. The side comes from the screen
    // and not from bounds(), so two columns need a view about as wide as the screen.
    const double side = (ui::Screen::main().width() - 30) / 2;
    cellSize_ = {side, side};
    auto bar = ui::make<ui::View>(ui::Rect{kCoachSectionGap, 0, 3, kCoachSectionLineHeight});
    bar->setBackgroundColor(ColorExpanded::colorWithHexString(kBarColor).value_or(ui::Color::green()));
    addSubview(bar);
    labTitle_ = ui::make<ui::Label>(ui::Rect{kCoachSectionGap + 8, 0, width / 2, kCoachSectionLineHeight});
    labTitle_->setFont(ui::Font::boldSystem(15));
    labTitle_->setTextColor(ui::Color::darkGray());
    labTitle_->setText(title_);
    addSubview(labTitle_);
    btnParam_ =
        ui::make<ui::Button>(ui::Rect{width / 2, 0, width / 2 - kCoachSectionGap, kCoachSectionLineHeight});
    btnParam_->setTitle(buttonName_);
    btnParam_->setTitleColor(ui::Color::darkGray());
    btnParam_->titleLabel()->setFont(ui::Font::system(12));
    btnParam_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    // An empty name means that the section has no button.
    btnParam_->setHidden(buttonName_.empty());
    // A weak capture, because this view owns the button that holds the action. The tag is read at
    // the press, so it may be set after init.
    btnParam_->addAction(ui::ControlEvent::TouchUpInside,
                         [weak = std::weak_ptr<SingleCoachCollectionView>(selfAs(this))](ui::Control&) {
                             const auto section = weak.lock();
                             if (!section) {
                                 return;
                             }
                             if (const auto listener = section->delegate.lock()) {
                                 listener->TouchUpRightBtnofView(section->tag());
                             }
                         });
    addSubview(btnParam_);
    // Integer division rounds up to whole rows before the cast: 5 items give 6 / 2 = 3 rows, 4
    // give 5 / 2 = 2, and none give 0.
    const auto rows = static_cast<double>((arrItems_.size() + 1) / 2);
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = cellSize_;
    layout.minimumInteritemSpacing = kCoachSectionGap;
    layout.minimumLineSpacing = kCoachSectionGap;
    layout.sectionInset = {0, kCoachSectionGap, 0, kCoachSectionGap};
    collection_ =
        ui::make<ui::CollectionView>(ui::Rect{0, kCoachSectionGridTop, width, rows * side + 25}, layout);
    collection_->setBounces(false);
    collection_->setShowsVerticalScrollIndicator(false);
    collection_->setShowsHorizontalScrollIndicator(false);
    // The cell class has to be registered before the reload below can lead to a dequeue. `side` is
    // captured by value because the collection keeps this factory after init returns.
    collection_->registerCell(SingleCoachCollectionViewCell::kReuseIdentifier, [side](const std::string&) {
        return ui::make<SingleCoachCollectionViewCell>(ui::Rect{0, 0, side, side});
    });
    // The collection is owned by this view, so it gets only weak pointers back. Both are set
    // before reloadData, which needs the data source to find any items.
    collection_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(selfAs(this)));
    collection_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(selfAs(this)));
    addSubview(collection_);
    collection_->reloadData();
    // Only the height changes; origin and width stay as given. A caller stacking sections should
    // read the frame after init, not reuse the height it passed in.
    ui::Rect frame = this->frame();
    frame.size.height = collection_->frame().height() + 20;
    setFrame(frame);
}

nlohmann::json SingleCoachCollectionView::sectionInfo(const nlohmann::json& reply, const std::string& title,
                                                      const std::string& buttonName) {
    auto list = nlohmann::json::array();
    // If the reply is not an object, `found` is its end(), so the check below fails and the list
    // stays empty.
    const auto found = reply.is_object() ? reply.find("recommendations") : reply.end();
    if (found != reply.end() && found->is_array()) {
        for (const auto& entry : *found) {
            // Checked before adding, so the list holds at most kRecommendationCount items, taken
            // from the front in the reply's order.
            if (list.size() == kRecommendationCount) {
                break;
            }
            // An entry that is not an object still becomes an empty item. It counts towards the
            // limit and takes up a cell, which keeps list positions equal to those in the reply.
            nlohmann::json item = nlohmann::json::object();
            for (const char* key : {"res_pic", "res_author", "res_name", "res_id", "parentId"}) {
                // A key the entry lacks is left out of the item instead of being stored as null.
                if (entry.is_object() && entry.contains(key)) {
                    item[key] = entry.at(key);
                }
            }
            list.push_back(std::move(item));
        }
    }
    // Each inner pair starts with a string, so the JSON library builds an object here, not an
    // array of arrays.
    return {{"RECOMMEND", title}, {"MORE", buttonName}, {"LIST", std::move(list)}};
}

int SingleCoachCollectionView::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(arrItems_.size());
}

std::shared_ptr<ui::CollectionViewCell> SingleCoachCollectionView::cellForItem(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // The cast relies on the registration in init: this reuse identifier is tied to
    // SingleCoachCollectionViewCell, and the result is used without a null check.
    auto cell = std::dynamic_pointer_cast<SingleCoachCollectionViewCell>(
        view.dequeueReusableCell(SingleCoachCollectionViewCell::kReuseIdentifier, indexPath));
    const auto& item = arrItems_.at(static_cast<std::size_t>(indexPath.item()));
    cell->CreateMainCollectionCell_Name_title(stringForKey(item, "res_pic"), stringForKey(item, "res_author"),
                                              stringForKey(item, "res_name"));
    return cell;
}

void SingleCoachCollectionView::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    if (const auto listener = delegate.lock()) {
        // The item index comes first, then the tag. The index counts in the order of the items
        // given at construction, so a listener must look it up in a list of the same order.
        listener->TouchItem_ofView(indexPath.item(), tag());
    }
}

}  // namespace lumesca
