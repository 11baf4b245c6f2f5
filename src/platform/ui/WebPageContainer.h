#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <memory>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WebPageFonts.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/ui/WebPageTableBoxes.h"
#include "platform/ui/WebPageWords.h"

namespace ui {

// What litehtml asks of the platform while it lays out and draws one page: fonts and text widths from the
// platform's text metrics, pictures the app already has, the viewport, and drawing on the canvas handed in
// as the device context (a `Canvas*`). It fetches nothing, follows no link and runs no script: a tap on the
// page and its scripts are the web view's business. Everything it answers depends on the page, the
// viewport and the installed fonts alone, so a page lays out the same every time.
class WebPageContainer final : public litehtml::document_container {
  public:
    // `tableBoxes` bounds the boxes the engine makes for the page's table parts (see WebPageRoot).
    WebPageContainer(std::string baseURL, std::shared_ptr<const WebPagePictureSet> ownPictures,
                     std::string charset, const WebPageTableBoxLimits& tableBoxes)
        : pictures_(std::move(baseURL), std::move(ownPictures), std::move(charset)),
          tableBoxes_(tableBoxes) {}
    ~WebPageContainer() = default;
    WebPageContainer(const WebPageContainer&) = delete;
    WebPageContainer& operator=(const WebPageContainer&) = delete;

    // The viewport the page lays out in, in CSS pixels (points).
    void setViewport(Size viewport) { viewport_ = viewport; }
    // The text of the page's <title>, as the document set it.
    const std::string& caption() const { return caption_; }
    const WebPagePictures& pictures() const { return pictures_; }
    // Before each drawing: the canvas's state that maps the page's pixels and clips to what shows.
    void startDrawing(const Canvas::State& page);

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

  private:
    // The canvas behind a device context, its state clipped to the innermost clip the page set.
    Canvas& canvasFor(litehtml::uint_ptr hdc) const;

    WebPageFonts fonts_;
    WebPagePictures pictures_;
    WebPageTableBoxLimits tableBoxes_;
    WebPageWords words_;
    std::string caption_;
    Size viewport_;
    Canvas::State page_;
    std::vector<Rect> clips_;
};

}  // namespace ui
