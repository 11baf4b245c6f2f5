#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WebPageAddress.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/ui/WebRequest.h"

namespace ui {

class WebPageContainer;

// Something on a page that answers a tap: a link, a form's submit button, or an element whose click runs a
// script (a "javascript:" link or an onclick attribute).
struct WebPageTarget {
    // The boxes it lies in on the page, in the page's pixels, as last laid out: each box its element and
    // what it holds lay out (an inline link's one a line, a block link's own, a picture's).
    std::vector<Rect> boxes;
    // What a person reads on it.
    std::string text;
    // Where a tap leads; nothing for a script.
    std::optional<URLRequest> request;
    WebNavigationType type = WebNavigationType::LinkClicked;
    // The script a tap runs, when it leads nowhere itself.
    std::string script;
};

// The page's own move to another address after a while (<meta http-equiv="refresh">).
struct WebPageRefresh {
    double seconds = 0;
    // Empty when the page names no address: it loads itself again.
    std::string url;
};

// One HTML page as the web view shows it: parsed once, laid out by litehtml in a viewport of CSS pixels
// (one pixel a point) with the browser's own style sheet under the page's, its text measured and drawn by the
// platform's text model and faces, its pictures those the app already has (see WebPagePictures). Scripts
// are not run: the page shows as its markup and styles say. Deterministic for one set of installed fonts.
//
// A stranger's page cannot freeze the app: the markup handed to the layout engine is cut past kMaxMarkupBytes
// and holds at most kMaxElements elements nested no deeper than kMaxNesting, tables of at most kMaxTableCells
// grid cells together nested at most kMaxTableNesting deep, style sheets whose matching takes at most
// kMaxStyleSteps, and text of at most kMaxWords words (see boundedWebPageMarkup); once its styles are known,
// the boxes the engine makes for table parts take at most kMaxTableBoxWork and nest no deeper than
// kMaxTableNesting (see boundWebPageTableBoxes), and tables, floats and inline blocks nested in one another
// lay out no more than kMaxBoxLayouts boxes (see boundWebPageLayout).
class WebPage {
  public:
    static constexpr std::size_t kMaxMarkupBytes = 1024U * 1024U;
    // The engine reads each box's inherited styles and floats up through every box around it, so a box's
    // work grows with its depth: 128 is far past real pages, and keeps a page of thousands of boxes that deep
    // within moments.
    static constexpr std::size_t kMaxNesting = 128;
    static constexpr std::size_t kMaxElements = 10000;
    static constexpr std::size_t kMaxTargets = 2000;
    // How deep tables may nest, whether the markup writes them or the engine makes them around table parts a
    // style sheet makes: each table around a cell lays it out again, so the work doubles a level.
    static constexpr std::size_t kMaxTableNesting = 6;
    // The grid cells of all the page's tables, where a cell spanning many columns or rows counts as many.
    static constexpr std::size_t kMaxTableCells = 100'000;
    // The steps matching the page's style sheets may take at worst (see WebPageStyleBudget).
    // Some 12 million: what the release build matches in about half a second.
    static constexpr std::size_t kMaxStyleSteps = 12'000'000;
    // The words of the page's text, each white-space character counted as one: the engine makes a box of each,
    // as of an element. A long news article has a few thousand; 1 MB of short words would hold the app for
    // seconds.
    static constexpr std::size_t kMaxWords = 100'000;
    // The boxes one layout may lay out, counting each time a table, float or inline block around one lays it
    // out again (see boundWebPageLayout).
    static constexpr std::size_t kMaxBoxLayouts = 100'000;
    // The work the engine may do to give the page's table parts the boxes around and inside them that the
    // page did not write, in boxes moved (see boundWebPageTableBoxes): some 0.05 s in the release build. The
    // style-made tables of an ordinary page ask a hundredth of it.
    static constexpr std::size_t kMaxTableBoxWork = 200'000'000;

    // `baseURL` is what the page's relative addresses are resolved against; `pictures` are those fetched for
    // it, which go with it; `charset` is the character set the page was read in, which its queries and forms
    // are sent in (UTF-8 when empty).
    WebPage(const std::string& html, const std::string& baseURL,
            std::shared_ptr<const WebPagePictureSet> pictures = nullptr, const std::string& charset = {});
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Lays the page out for `viewport` (again only when the viewport changed). The size of the laid-out
    // page, never smaller than the viewport.
    Size layout(Size viewport);
    // The height of the body's box (its content, padding and border, not its margin) as last laid out: what
    // the page's scripts read as document.body.offsetHeight.
    int bodyHeight() const;
    // The text of the page's <title>; empty when it has none.
    std::string title() const;
    // The text of the page's body, each run of white space made one space: what a person reads on it.
    std::string text() const;
    // The web addresses of the page's pictures that the app has none of (see WebPagePictures), as far as
    // the page has looked its pictures up: after its first layout, all of them.
    std::vector<std::string> missingWebPictures() const;
    // What answers a tap on the page as last laid out (nothing before its first layout), in tree order.
    std::vector<WebPageTarget> targets() const;
    // Where the page moves on by itself, when it says so.
    std::optional<WebPageRefresh> refresh() const;
    // `reference`, as the page would write it, resolved as the page resolves its links.
    std::string resolvedAddress(const std::string& reference) const;
    // Where the place `fragment` names ("rules" for "#rules": the element of that id, or the link of that
    // name) begins on the page as last laid out, from its top; nothing when the page has no such place.
    // An empty fragment, or "top", is the page's top.
    std::optional<double> placeTop(const std::string& fragment) const;
    // The boxes one layout of the page lays out, counting each time the engine lays one out again (see
    // WebPageLayoutWork): within kMaxBoxLayouts unless the page's boxes, each laid out once, are more.
    std::size_t layoutWork() const;
    // The work the engine was left to give the page's table parts the boxes around and inside them that the
    // page did not write (see boundWebPageTableBoxes): within kMaxTableBoxWork, unless the part around one
    // made plain would have asked more.
    std::size_t tableBoxWork() const;
    // The table parts the page's styles made that are laid out as plain blocks to keep that work within
    // bounds.
    std::size_t tablePartsMadePlain() const;
    // The depth of the deepest element the layout engine holds, the document's root being 1.
    std::size_t nestingDepth() const;
    // The boxes the layout engine holds for the page's text: one for each word and each white-space character.
    std::size_t textBoxes() const;
    // Draws the page as last laid out. `page` maps the page's pixels to the canvas (its origin is where the
    // page's top-left corner lands) and clips to what may show.
    void draw(Canvas& canvas, const Canvas::State& page);

  private:
    struct Engine;
    WebPageAddressing addressing() const;

    std::unique_ptr<Engine> engine_;
};

}  // namespace ui
