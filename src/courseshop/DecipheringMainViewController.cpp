/*
 * Lays the page out from top to bottom for a reply: banner, title, introduction, band, subject
 * grid, second band and recommendations. Each block takes its top from the bottom edge of the one
 * before, so the order of the steps in layoutWithReply matters. The page also closes itself after
 * one kind of refusal and opens a bundle page for a subject; loading and the shared blocks come
 * from the base class.
 */
#include "courseshop/DecipheringMainViewController.h"

#include <limits>

#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kDecipherInset = 20;
constexpr double kDecipherGap = 10;
constexpr double kDecipherBand = 5;
constexpr double kDecipherTitleHeight = 40;

}  // namespace

// Lets the page be made by its class name through the class registry, as openSubject does for the
// bundle page.
LUMESCA_REGISTER_CLASS(DecipheringMainViewController)

std::shared_ptr<ui::View> DecipheringMainViewController::band(double top) {
    auto view = ui::make<ui::View>(ui::Rect{0, top, ui::Screen::main().width(), kDecipherBand});
    view->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    scrbk_->addSubview(view);
    return view;
}

void DecipheringMainViewController::layoutWithReply(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    view()->setBackgroundColor(ui::Color::white());
    placeBanner();
    // The labels are made on the first reply and kept; a later reply just gives them new text and
    // frames.
    if (!labDescTitle_) {
        labDescTitle_ = ui::make<ui::Label>();
        labDescTitle_->setFont(ui::Font::boldSystem(16));
        labDescTitle_->setTextColor(ui::Color::black());
        labDescTitle_->setTextAlignment(ui::TextAlignment::Center);
        labDescTitle_->setText(kIntroTitle);
        scrbk_->addSubview(labDescTitle_);
        labDescContent_ = ui::make<ui::Label>();
        labDescContent_->setFont(ui::Font::system(14));
        labDescContent_->setTextColor(ui::Color::darkGray());
        labDescContent_->setTextAlignment(ui::TextAlignment::Left);
        labDescContent_->setNumberOfLines(0);
        scrbk_->addSubview(labDescContent_);
    }
    labDescTitle_->setFrame({0, bannerView_->frame().maxY(), width, kDecipherTitleHeight});
    ui::AttributedString introduction;
    ui::TextAttributes lead;
    lead.foregroundColor = ui::Color::rgb(53, 195, 169);
    introduction.append(kIntroLead, lead);
    introduction.append(stringForKey(reply, "introduce"));
    labDescContent_->setAttributedText(introduction);
    const double textWidth = width - 2 * kDecipherInset;
    // Measured at the label's own font size and width; if one of them changes here alone, the text
    // is cut off or leaves a gap.
    const double textHeight =
        introduction.boundingRect({textWidth, std::numeric_limits<double>::max()}, ui::Font::system(14))
            .height();
    labDescContent_->setFrame({kDecipherInset, labDescTitle_->frame().maxY(), textWidth, textHeight});
    // Both bands are made in the same pass, so testing the first covers the second. Without the
    // removal, a further reply would leave the old pair in the scroll view.
    if (viewSepOne_) {
        viewSepOne_->removeFromSuperview();
        viewSepTwo_->removeFromSuperview();
    }
    // With a banner ending at 150 and a text 60 high, the title fills 150 to 190, the text ends at
    // 250, the band covers 260 to 265 and the grid starts at 265.
    viewSepOne_ = band(labDescContent_->frame().maxY() + kDecipherGap);
    placeGrid(viewSepOne_->frame().maxY());
    viewSepTwo_ = band(collectionView_->frame().maxY());
    placeSection(viewSepTwo_->frame().maxY());
    scrbk_->setContentSize({width, infoView_->frame().maxY() + 50});
}

// The base class handles the refusal first; results other than -2 leave the page open.
void DecipheringMainViewController::handleRefusal(const nlohmann::json& reply) {
    SingleCoachViewController::handleRefusal(reply);
    if (integerForKey(reply, "result") != kClosingResult) {
        return;
    }
    os::dispatch_after(
        kClosingDelay,
        AccountScope::current().bind([weak = std::weak_ptr<DecipheringMainViewController>(selfAs(this))] {
            const auto page = weak.lock();
            const auto navigation = page ? page->navigationController() : nullptr;
            // The user may have left or opened another screen during the delay. Popping without
            // this test would then remove whichever screen is on top.
            if (navigation && navigation->topViewController() == page) {
                navigation->popViewController(true);
            }
        }));
}

void DecipheringMainViewController::openSubject(const Subject& subject) {
    const auto bundle = ui::ClassRegistry::shared().createController(kBundleClass);
    if (!bundle) {
        return;
    }
    // The id and type are handed over before the push, so the bundle page has them by the time it
    // appears. A page without this interface is pushed without them.
    if (auto* entry = dynamic_cast<CourseShopScreenEntry*>(bundle.get())) {
        entry->initWithResId_type(subject.resId, kBundleType);
    }
    push(bundle);
}

}  // namespace lumesca
