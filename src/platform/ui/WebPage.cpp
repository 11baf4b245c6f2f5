/*
 * Parses a page's markup into a litehtml document, lays it out for a viewport, draws it and
 * answers questions about its content. The constructor limits the markup before parsing and the
 * layout work after it; all later calls share the resulting Engine. layout() has to run before
 * targets(), draw() and named places in placeTop() give anything, while text() and refresh() need
 * only the document. Parsing may leave no document, so the methods check for one and fall back to
 * an empty or neutral result.
 */
#include "platform/ui/WebPage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <litehtml/litehtml.h>
// After litehtml.h, which declares what it builds on.
#include <litehtml/el_text.h>

#include "platform/net/URLResolution.h"
#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageContainer.h"
#include "platform/ui/WebPageLayoutBounds.h"
#include "platform/ui/WebPageMarkupBounds.h"
#include "platform/ui/WebPageRoot.h"
#include "platform/ui/WebPageStyleSheet.h"
#include "platform/ui/WebPageTargets.h"

namespace ui {
namespace {

// Calls `visit` with every element under `root` (itself included) and its depth, `root` being 1.
void webPageVisitElements(const litehtml::element::ptr& root,
                          const std::function<void(const litehtml::element&, std::size_t)>& visit) {
    // An explicit stack instead of recursion, so a deeply nested page does not use up the call
    // stack. The last child is visited first, which suits callers that only count or take a
    // maximum.
    std::vector<std::pair<litehtml::element::ptr, std::size_t>> pending{{root, 1}};
    while (!pending.empty()) {
        // The entry is moved out before the pop, since the pushes below may reallocate the vector.
        const auto [element, depth] = std::move(pending.back());
        pending.pop_back();
        visit(*element, depth);
        for (std::size_t child = 0; child < element->get_children_count(); ++child) {
            pending.emplace_back(element->get_child(static_cast<int>(child)), depth + 1);
        }
    }
}

// A missing document, or a root of another type, gives a default-constructed result.
WebPageTableBoxWork webPageTableBoxWork(const litehtml::document::ptr& document) {
    const auto* const root = document ? dynamic_cast<const WebPageRoot*>(document->root().get()) : nullptr;
    return root ? root->tableBoxWork() : WebPageTableBoxWork{};
}

}  // namespace

// Declared in the order they must be built: the document holds the container and the context it was
// made with, and gives its fonts back to the container when it goes.
struct WebPage::Engine {
    Engine(const std::string& baseURL, std::shared_ptr<const WebPagePictureSet> pictures,
           const std::string& charset)
        : container(baseURL, std::move(pictures), charset, {kMaxTableBoxWork, kMaxTableNesting}) {
        // Has to be loaded before the document is created, because litehtml applies the context's
        // master sheet while building it.
        context.load_master_stylesheet(std::string(webPageStyleSheet()).c_str());
    }

    litehtml::context context;
    WebPageContainer container;
    litehtml::document::ptr document;
    // Empty until the first layout(); other methods test it to tell whether positions exist.
    // `size` means something only once this is set.
    std::optional<Size> laidOutFor;
    Size size;
};

WebPage::WebPage(const std::string& html, const std::string& baseURL,
                 std::shared_ptr<const WebPagePictureSet> pictures, const std::string& charset)
    : engine_(std::make_unique<Engine>(baseURL, std::move(pictures), charset)) {
    // Limits go on the text first, so the parser never receives the markup beyond them.
    const std::string bounded = boundedWebPageMarkup(
        html, {kMaxMarkupBytes, kMaxNesting, kMaxElements, kMaxTableNesting, kMaxTableCells, kMaxStyleSteps,
               kMaxWords});
    // The document keeps pointers to the container and the context, so both must stay at the same
    // address for as long as it lives.
    engine_->document =
        litehtml::document::createFromString(bounded.c_str(), &engine_->container, &engine_->context);
    if (engine_->document) {
        boundWebPageLayout(engine_->document->root(), kMaxBoxLayouts);
    }
}

// Defined here because destroying the engine needs its complete type.
WebPage::~WebPage() = default;

Size WebPage::layout(Size viewport) {
    if (!engine_->document) {
        return viewport;
    }
    // The same viewport again costs nothing: the size from the last render is returned.
    if (engine_->laidOutFor == viewport) {
        return engine_->size;
    }
    // Must precede media_changed(), which asks the container for the media features that the new
    // viewport decides.
    engine_->container.setViewport(viewport);
    // Styles read again for the new viewport may make boxes that lay out their content again.
    if (engine_->document->media_changed()) {
        boundWebPageLayout(engine_->document->root(), kMaxBoxLayouts);
    }
    engine_->document->render(static_cast<int>(std::lround(viewport.width)));
    engine_->laidOutFor = viewport;
    // The page is never smaller than the viewport: a 600 by 300 document in a 320 by 480 viewport
    // gives 600 by 480.
    engine_->size = {std::max(viewport.width, static_cast<double>(engine_->document->width())),
                     std::max(viewport.height, static_cast<double>(engine_->document->height()))};
    return engine_->size;
}

int WebPage::bodyHeight() const {
    if (!engine_->document || !engine_->document->root()) {
        return 0;
    }
    const auto body = engine_->document->root()->select_one("body");
    if (!body) {
        return 0;
    }
    const auto padding = body->get_paddings();
    const auto borders = body->get_borders();
    // The position covers the content box alone, so padding and borders are added and margins stay
    // out: 100 of content with 8 of padding and 1 of border on each side gives 118.
    return body->get_position().height + padding.top + padding.bottom + borders.top + borders.bottom;
}

std::string WebPage::title() const {
    return engine_->container.caption();
}

// Reads the element tree rather than positions, so it works before layout().
std::string WebPage::text() const {
    const auto body = engine_->document && engine_->document->root()
                          ? engine_->document->root()->select_one("body")
                          : nullptr;
    if (!body) {
        return {};
    }
    litehtml::tstring markupText;
    body->get_text(markupText);
    return webPageCollapsedText(markupText);
}

std::vector<WebPageTarget> WebPage::targets() const {
    if (!engine_->document || !engine_->laidOutFor) {
        return {};
    }
    return webPageTargets(engine_->document->root(), addressing());
}

std::optional<WebPageRefresh> WebPage::refresh() const {
    if (!engine_->document) {
        return std::nullopt;
    }
    return webPageRefresh(engine_->document->root(), addressing());
}

std::string WebPage::resolvedAddress(const std::string& reference) const {
    const WebPageAddressing page = addressing();
    return webPageResolvedAddress(page.baseURL, reference, page.charset);
}

std::optional<double> WebPage::placeTop(const std::string& fragment) const {
    // Both cases mean the start of the page and are answered even before layout. "top" matches in
    // any letter case and is tested before percent-decoding.
    if (fragment.empty() || os::asciiLowercase(fragment) == "top") {
        return 0.0;
    }
    if (!engine_->document || !engine_->laidOutFor || !engine_->document->root()) {
        return std::nullopt;
    }
    // Decoded before the lookup, so "a%20b" looks for "a b".
    return webPagePlaceTop(engine_->document->root(), net::percentDecoded(fragment));
}

WebPageAddressing WebPage::addressing() const {
    return {engine_->container.pictures().baseURL(), engine_->container.pictures().charset()};
}

std::size_t WebPage::layoutWork() const {
    return engine_->document ? WebPageLayoutWork::of(engine_->document->root()) : 0;
}

std::size_t WebPage::tableBoxWork() const {
    return webPageTableBoxWork(engine_->document).work;
}

std::size_t WebPage::tablePartsMadePlain() const {
    return webPageTableBoxWork(engine_->document).madePlain;
}

// The root counts as 1, so a root holding a body that holds one paragraph element gives at least
// 3; no document gives 0.
std::size_t WebPage::nestingDepth() const {
    if (!engine_->document || !engine_->document->root()) {
        return 0;
    }
    std::size_t deepest = 0;
    webPageVisitElements(engine_->document->root(),
                         [&deepest](const litehtml::element& /*element*/, std::size_t depth) {
                             deepest = std::max(deepest, depth);
                         });
    return deepest;
}

std::size_t WebPage::textBoxes() const {
    if (!engine_->document || !engine_->document->root()) {
        return 0;
    }
    std::size_t boxes = 0;
    webPageVisitElements(engine_->document->root(), [&boxes](const litehtml::element& element, std::size_t) {
        // The cast also matches types derived from el_text, such as litehtml's el_space, so white
        // space between words counts too.
        boxes += dynamic_cast<const litehtml::el_text*>(&element) != nullptr ? 1 : 0;
    });
    return boxes;
}

std::vector<std::string> WebPage::missingWebPictures() const {
    return engine_->container.pictures().missingWebAddresses();
}

void WebPage::draw(Canvas& canvas, const Canvas::State& page) {
    if (!engine_->document || !engine_->laidOutFor || page.clip.isEmpty()) {
        return;
    }
    // Drawing changes the canvas state, so the caller's is kept here and put back at the end.
    const Canvas::State saved = canvas.state();
    // Moves the clip into page coordinates: with the origin at y -200, a clip from 0 to 480
    // becomes 200 to 680.
    const Rect shown = page.clip.offsetBy(-page.origin.x, -page.origin.y);
    // Rounds outward so partly covered pixels at the edges are still drawn: 10.4 to 20.2 becomes
    // 10 to 21, a width of 11.
    const int left = static_cast<int>(std::floor(shown.minX()));
    const int top = static_cast<int>(std::floor(shown.minY()));
    const litehtml::position clip(left, top, static_cast<int>(std::ceil(shown.maxX())) - left,
                                  static_cast<int>(std::ceil(shown.maxY())) - top);
    // Comes before draw(), since litehtml paints by calling back into the container, which needs
    // the page's state by then.
    engine_->container.startDrawing(page);
    // The canvas travels as litehtml's opaque drawing handle. The offsets stay 0 because the clip
    // is already in page coordinates.
    engine_->document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip);
    canvas.setState(saved);
}

}  // namespace ui
