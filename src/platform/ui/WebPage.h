#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Geometry.h"

namespace ui {

class WebPageContainer;

// One HTML page as the web view shows it: parsed once, laid out by litehtml in a viewport of CSS pixels
// (one pixel a point) with the browser's own style sheet under the page's, its text measured and drawn by the
// platform's text model and faces, its pictures those the app already has (see WebPagePictures). Scripts
// are not run: the page shows as its markup and styles say. Deterministic for one set of installed fonts.
class WebPage {
  public:
    // `baseURL` is what the page's relative addresses are resolved against.
    WebPage(const std::string& html, const std::string& baseURL);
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
    // Draws the page as last laid out. `page` maps the page's pixels to the canvas (its origin is where the
    // page's top-left corner lands) and clips to what may show.
    void draw(Canvas& canvas, const Canvas::State& page);

  private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace ui
