/*
 * Takes pictures of a web view whose page is larger than its frame and checks their size and the
 * colours at chosen points. Three coloured bands on the scroll view stand in for page content, and
 * the page starts scrolled to 30, so a picture of the whole page, of a share of it and of the
 * visible part must all differ. The whole-page picture must also leave the scroll position as it
 * was.
 */
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "foundation/WebViewImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using test::pictures::kBlue;
using test::pictures::kGreen;
using test::pictures::kRed;
using test::pictures::pixelAt;

// A page 100 points wide and two and a half screens (of 50 points) high: red, then green, then blue.
class WebViewImageTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        webView_ = ui::make<ui::WebView>(ui::Rect{0, 0, 100, 50});
        webView_->layoutIfNeeded();
        const auto& page = webView_->scrollView();
        page->setContentSize({100, 125});
        addBand(0, 50, ui::Color(1, 0, 0));
        addBand(50, 50, ui::Color(0, 1, 0));
        addBand(100, 25, ui::Color(0, 0, 1));
        page->setContentOffset({0, 30});
    }

    void addBand(double top, double height, const ui::Color& color) {
        // The band is a subview of the scroll view, so its top is counted in page points and it
        // moves with the content offset.
        auto band = ui::make<ui::View>(ui::Rect{0, top, 100, height});
        band->setBackgroundColor(color);
        webView_->scrollView()->addSubview(band);
    }

    std::shared_ptr<ui::WebView> webView_;
};

TEST_F(WebViewImageTest, TheWholePagePictureIsExactlyAsHighAsTheContentAndTheScrollIsKept) {
    const auto picture = WebViewImage::imageRepresentation(*webView_);
    ASSERT_NE(picture, nullptr);
    // The page is 125 points high and the frame 50, so the last screen is only half filled; a
    // picture made of whole screens would be 150 high.
    EXPECT_EQ(picture->size(), (ui::Size{100, 125}));
    EXPECT_EQ(pixelAt(picture, 50, 5), kRed);
    // The samples lie 5 points on either side of the band edges at 50 and 100, so a screen drawn
    // at the wrong height changes a colour.
    EXPECT_EQ(pixelAt(picture, 50, 45), kRed);
    EXPECT_EQ(pixelAt(picture, 50, 55), kGreen);
    EXPECT_EQ(pixelAt(picture, 50, 95), kGreen);
    EXPECT_EQ(pixelAt(picture, 50, 105), kBlue);
    EXPECT_EQ(pixelAt(picture, 50, 124), kBlue);
    EXPECT_EQ(webView_->scrollView()->contentOffset(), (ui::Point{0, 30}));
}

TEST_F(WebViewImageTest, AHeightFactorTakesThatShareOfThePageFromTheTop) {
    const auto picture = WebViewImage::imageRepresentationWithHeightScale(*webView_, 0.5);
    ASSERT_NE(picture, nullptr);
    // Half of 125 is 62.5, and the height is cut to 62.
    EXPECT_EQ(picture->size(), (ui::Size{100, 62}));
    EXPECT_EQ(pixelAt(picture, 50, 45), kRed);
    EXPECT_EQ(pixelAt(picture, 50, 60), kGreen);
    EXPECT_EQ(WebViewImage::imageRepresentationWithHeightScale(*webView_, 0), nullptr);
}

TEST_F(WebViewImageTest, TheScreenPictureShowsWhatIsVisibleNow) {
    const auto visible = WebViewImage::imageScreen(*webView_);
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->size(), (ui::Size{100, 50}));
    EXPECT_EQ(pixelAt(visible, 50, 10), kRed);    // page rows 30 to 50
    EXPECT_EQ(pixelAt(visible, 50, 30), kGreen);  // page rows 50 to 80
}

}  // namespace
}  // namespace lumesca
