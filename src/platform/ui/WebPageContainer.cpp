/*
 * Turns litehtml's callbacks into calls on the font table, the picture lookup and the painting
 * functions. While a page is laid out, its text is split into pieces and measured through the
 * handles create_font returns, and its pictures are measured through the same lookup that drawing
 * uses later. A drawing has to begin with startDrawing, which sets the page's state and empties
 * the clip stack. From then on set_clip and del_clip change that stack, and each paint callback
 * gets its canvas from canvasFor, which combines the two.
 */
#include "platform/ui/WebPageContainer.h"

#include <cmath>
#include <string_view>

#include <litehtml/url.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/ui/Screen.h"
#include "platform/ui/WebPageLineBreak.h"
#include "platform/ui/WebPagePainting.h"
#include "platform/ui/WebPageRoot.h"

namespace ui {
namespace {

// The phone browser's default text: 16 CSS pixels in the system face.
constexpr int kWebPageContainerFontSize = 16;
// create_font ignores the family it is given, so changing this name changes no face that is drawn.
constexpr const char* kWebPageContainerFontName = "system-ui";
constexpr int kWebPageContainerDotsPerInch = 96;

// Works on whole Unicode text in ICU's root locale, so the device's language cannot alter the
// result (a Turkish one would turn "i" into a dotted capital). The text may grow: "straße" in
// upper case is "STRASSE".
std::string webPageContainerTransformed(const std::string& text, litehtml::text_transform transform) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    switch (transform) {
        case litehtml::text_transform_uppercase:
            unicode.toUpper(icu::Locale::getRoot());
            break;
        case litehtml::text_transform_lowercase:
            unicode.toLower(icu::Locale::getRoot());
            break;
        case litehtml::text_transform_capitalize:
            // The layout hands words one at a time: only the first letter of each changes.
            if (!unicode.isEmpty()) {
                // Read as a code point, since a letter outside the basic plane takes two UTF-16
                // units: U16_LENGTH is then 2 and both halves are replaced together. Title case
                // differs from upper case for letters such as "dž", which becomes "Dž".
                const UChar32 first = unicode.char32At(0);
                unicode.replace(0, U16_LENGTH(first), static_cast<UChar32>(u_totitle(first)));
            }
            break;
        case litehtml::text_transform_none:
            return text;
    }
    std::string transformed;
    unicode.toUTF8String(transformed);
    return transformed;
}

}  // namespace

// Clips left over from an earlier drawing would otherwise cut this one too.
void WebPageContainer::startDrawing(const Canvas::State& page) {
    page_ = page;
    clips_.clear();
}

Canvas& WebPageContainer::canvasFor(litehtml::uint_ptr hdc) const {
    // The device context is the canvas WebPage::draw hands to the document.
    Canvas& canvas = *reinterpret_cast<Canvas*>(hdc);
    // Built afresh from page_ for each paint, so a clip that has been popped needs no undoing on
    // the canvas. All the clips on the stack narrow it, not just the last, which keeps an inner
    // box within the outer ones. Clips are held in page pixels: with the page's origin at y =
    // -300, a clip starting at 500 lands at 200.
    Canvas::State state = page_;
    for (const auto& clip : clips_) {
        state.clip = state.clip.intersection(clip.offsetBy(page_.origin.x, page_.origin.y));
    }
    canvas.setState(state);
    return canvas;
}

litehtml::uint_ptr WebPageContainer::create_font(const litehtml::tchar_t* /*faceName*/, int size, int weight,
                                                 litehtml::font_style italic, unsigned int decoration,
                                                 litehtml::font_metrics* fm) {
    // Every family is drawn in the system face, as all the app's text is: the faces installed are its faces.
    const auto handle = fonts_.add(size, weight, italic == litehtml::fontStyleItalic,
                                   {.underline = (decoration & litehtml::font_decoration_underline) != 0,
                                    .lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0,
                                    .overline = (decoration & litehtml::font_decoration_overline) != 0});
    if (fm != nullptr) {
        // The handle was added just above, so it is looked up without the null check draw_text
        // makes.
        const auto& metrics = fonts_.find(handle)->metrics;
        fm->height = metrics.height;
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->x_height = metrics.xHeight;
        // Makes litehtml send white space to draw_text as well, so that an underline runs on
        // between words.
        fm->draw_spaces = true;
    }
    return handle;
}

void WebPageContainer::delete_font(litehtml::uint_ptr hFont) {
    fonts_.remove(hFont);
}

int WebPageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    return text == nullptr ? 0 : fonts_.textWidth(text, hFont);
}

void WebPageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                                 litehtml::uint_ptr hFont, litehtml::web_color color,
                                 const litehtml::position& pos) {
    // An unknown handle or null text leaves before canvasFor, so the canvas's state is not touched
    // either.
    const auto* font = fonts_.find(hFont);
    if (text == nullptr || font == nullptr) {
        return;
    }
    paintWebPageText(canvasFor(hdc), text, *font, webPageColor(color), webPageRect(pos));
}

int WebPageContainer::pt_to_px(int pt) const {
    // There are 72 points to an inch: 12 pt gives 12 * 96 / 72 = 16 px, and 7 pt gives 9.33,
    // rounded to 9.
    return static_cast<int>(std::lround(pt * kWebPageContainerDotsPerInch / 72.0));
}

int WebPageContainer::get_default_font_size() const {
    return kWebPageContainerFontSize;
}

const litehtml::tchar_t* WebPageContainer::get_default_font_name() const {
    return kWebPageContainerFontName;
}

void WebPageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    const ImagePtr picture = marker.image.empty() ? nullptr : pictures_.picture(marker.image);
    paintWebPageMarker(canvasFor(hdc), marker, picture.get());
}

void WebPageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* /*baseurl*/,
                                  bool /*redraw_on_ready*/) {
    // Looked up now, so layout and drawing see the same picture; nothing is fetched.
    if (src != nullptr) {
        pictures_.picture(src);
    }
}

void WebPageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* /*baseurl*/,
                                      litehtml::size& sz) {
    // A null source, or a picture the lookup does not have, measures 0 by 0.
    const ImagePtr picture = src == nullptr ? nullptr : pictures_.picture(src);
    const Size size = picture ? picture->size() : Size{};
    sz.width = static_cast<int>(std::lround(size.width));
    sz.height = static_cast<int>(std::lround(size.height));
}

void WebPageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    const ImagePtr picture = bg.image.empty() ? nullptr : pictures_.picture(bg.image);
    paintWebPageBackground(canvasFor(hdc), bg, picture.get());
}

void WebPageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                    const litehtml::position& draw_pos, bool /*root*/) {
    paintWebPageBorders(canvasFor(hdc), borders, draw_pos);
}

void WebPageContainer::set_caption(const litehtml::tchar_t* caption) {
    caption_ = caption == nullptr ? std::string() : std::string(caption);
}

void WebPageContainer::set_base_url(const litehtml::tchar_t* base_url) {
    // A null or empty address keeps the current base. Another is resolved against that base first,
    // so a relative one works: "c/" on a base whose path is "/a/b.html" gives "/a/c/". Pictures
    // looked up afterwards go by the new base.
    if (base_url != nullptr && *base_url != '\0') {
        const litehtml::url resolved =
            litehtml::resolve(litehtml::url(pictures_.baseURL()), litehtml::url(std::string(base_url)));
        pictures_.setBaseURL(resolved.string());
    }
}

void WebPageContainer::link(const std::shared_ptr<litehtml::document>& /*doc*/,
                            const litehtml::element::ptr& /*el*/) {}

void WebPageContainer::on_anchor_click(const litehtml::tchar_t* /*url*/,
                                       const litehtml::element::ptr& /*el*/) {}

void WebPageContainer::set_cursor(const litehtml::tchar_t* /*cursor*/) {}

void WebPageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    text = webPageContainerTransformed(text, tt);
}

void WebPageContainer::import_css(litehtml::tstring& /*text*/, const litehtml::tstring& /*url*/,
                                  litehtml::tstring& /*baseurl*/) {
    // Style sheets of other addresses would have to be fetched; a page keeps its own styles.
}

// The corner radii are not used: a rounded box clips its contents to its full rectangle.
void WebPageContainer::set_clip(const litehtml::position& pos,
                                const litehtml::border_radiuses& /*bdr_radius*/, bool valid_x, bool valid_y) {
    Rect clip = webPageRect(pos);
    // An axis the box does not clip along is left open.
    constexpr double kOpen = 1e9;
    // The open axis runs from -1e9 to 1e9, hence the doubled width, so intersecting with it in
    // canvasFor leaves the bounds of the outer clips as they were.
    if (!valid_x) {
        clip.origin.x = -kOpen;
        clip.size.width = 2 * kOpen;
    }
    if (!valid_y) {
        clip.origin.y = -kOpen;
        clip.size.height = 2 * kOpen;
    }
    // Pushed even when both axes are open, because litehtml pairs each set_clip with a del_clip;
    // skipping one here would make that del_clip drop an outer box's clip.
    clips_.push_back(clip);
}

void WebPageContainer::del_clip() {
    // Popping an empty vector is undefined behaviour, so an unmatched call does nothing.
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

void WebPageContainer::get_client_rect(litehtml::position& client) const {
    // Rounded the same way as in get_media_features, so the page's media queries and its layout go
    // by the same width.
    client = {0, 0, static_cast<int>(std::lround(viewport_.width)),
              static_cast<int>(std::lround(viewport_.height))};
}

std::shared_ptr<litehtml::element> WebPageContainer::create_element(
    const litehtml::tchar_t* tag_name, const litehtml::string_map& /*attributes*/,
    const std::shared_ptr<litehtml::document>& doc) {
    // The parser gives tag names in lower case.
    const std::string_view name = tag_name != nullptr ? tag_name : "";
    if (name == "br") {
        return std::make_shared<WebPageLineBreak>(doc);
    }
    if (name == "html") {
        // The root element carries the table box limits into the engine's tree, so an "html"
        // element made any other way would go without them.
        return std::make_shared<WebPageRoot>(doc, tableBoxes_);
    }
    // Null tells litehtml to make its own element for the tag.
    return nullptr;
}

void WebPageContainer::get_media_features(litehtml::media_features& media) const {
    const Screen& screen = Screen::main();
    media.type = litehtml::media_type_screen;
    media.width = static_cast<int>(std::lround(viewport_.width));
    media.height = static_cast<int>(std::lround(viewport_.height));
    media.device_width = static_cast<int>(std::lround(screen.width()));
    media.device_height = static_cast<int>(std::lround(screen.height()));
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    // Dots per inch on the real screen: a scale of 3 gives 96 * 3 = 288. The widths above stay in
    // CSS pixels.
    media.resolution = static_cast<int>(std::lround(kWebPageContainerDotsPerInch * screen.scale()));
}

void WebPageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "zh";
    culture = "zh-CN";
}

void WebPageContainer::split_text(const char* text,
                                  const std::function<void(const litehtml::tchar_t*)>& on_word,
                                  const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (text == nullptr) {
        return;
    }
    // The parts come as string views, which need not end in a null character, while litehtml's
    // callbacks take C strings. Each part is therefore copied into this one buffer, and the
    // pointer handed on holds only until the next part overwrites it.
    std::string piece;
    const auto hand = [&piece](const std::function<void(const litehtml::tchar_t*)>& to) {
        // The returned function refers to `piece` and to the callback without owning them, so
        // split has to be finished with it before this method returns.
        return [&piece, &to](std::string_view part) {
            piece.assign(part);
            to(piece.c_str());
        };
    };
    words_.split(text, hand(on_word), hand(on_space));
}

}  // namespace ui
