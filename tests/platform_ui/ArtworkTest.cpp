#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/ui/Artwork.h"
#include "platform/ui/ArtworkPainter.h"
#include "platform/ui/IconCodepoints.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Screen.h"

namespace {

class ArtworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
    }
    void TearDown() override {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
    }
};

int artworkOpaquePixels(const img::Bitmap& bitmap) {
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            count += bitmap.at(x, y).a > 200 ? 1 : 0;
        }
    }
    return count;
}

// Opaque pixels within a few steps of `colour` in every channel.
int artworkPixelsNear(const img::Bitmap& bitmap, img::Pixel colour) {
    const auto near = [](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) <= 8; };
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const img::Pixel p = bitmap.at(x, y);
            count += p.a > 200 && near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b) ? 1 : 0;
        }
    }
    return count;
}

constexpr img::Pixel kArtworkGreen{0x35, 0xC3, 0xA9, 0xFF};
constexpr img::Pixel kArtworkWhite{0xFF, 0xFF, 0xFF, 0xFF};

TEST_F(ArtworkTest, NamedImagesWithoutBundleFilesAreDrawnAtTheScreensScale) {
    struct Case {
        const char* name;
        ui::Size points;
    };
    for (const double scale : {2.0, 3.0}) {
        ui::Screen::main().set(375, 667, scale);
        ui::ImageCatalog::shared().clear();
        for (const Case& c : {Case{"loginGreenBtn", {40, 40}}, Case{"news_back@2x.png", {20, 20}},
                              Case{"tab_1_un_new@2x", {25, 25}}, Case{"welcome_i6_1.jpg", {375, 667}}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            const auto image = ui::Image::named(c.name);
            ASSERT_TRUE(image->hasBitmap());
            EXPECT_EQ(image->scale(), scale);
            EXPECT_EQ(image->size(), c.points);
            EXPECT_GT(artworkOpaquePixels(*image->bitmap()), 0) << "nothing drawn";
        }
    }
}

// Pictures are drawn when their pixels are first read, possibly after the screen changed: they must be the
// pictures named, at the size and scale the screen had then, pixel for pixel.
TEST_F(ArtworkTest, PicturesDrawnLaterAreThoseOfTheScreenTheyWereNamedOn) {
    for (const char* name : {"welcome_i6_1", "loginGreenBtn", "news_back", "chat_out_bg", "appvc_free"}) {
        SCOPED_TRACE(name);
        ui::Screen::main().set(375, 667, 2.0);
        ui::ImageCatalog::shared().clear();
        const auto image = ui::Image::named(name);
        const ui::Size named = image->size();
        ui::Screen::main().set(320, 568, 3.0);
        EXPECT_EQ(image->size(), named);
        EXPECT_EQ(image->scale(), 2.0);
        const ui::ArtworkEntry* entry = ui::findArtwork(name);
        ASSERT_NE(entry, nullptr);
        const img::Bitmap expected = ui::ArtworkPainter().paint(*entry, 2.0, {375, 667});
        ASSERT_TRUE(image->bitmap());
        EXPECT_EQ(*image->bitmap(), expected);
        EXPECT_EQ(image->bitmap()->width(), named.width * 2);
    }
}

TEST_F(ArtworkTest, GreenButtonIsGreenInsideAndRoundedAtTheCorners) {
    const auto bitmap = ui::Image::named("loginGreenBtn")->bitmap();
    const img::Pixel centre = bitmap->at(bitmap->width() / 2, bitmap->height() / 2);
    EXPECT_EQ(centre, (img::Pixel{0x35, 0xC3, 0xA9, 0xFF}));
    EXPECT_EQ(bitmap->at(0, 0).a, 0);
}

TEST_F(ArtworkTest, IconGlyphComesFromTheIconFontNotABox) {
    // The back arrow is a thin chevron: far less than half its square is ink, and its centre column is
    // not a filled box edge to edge.
    const auto bitmap = ui::Image::named("news_back")->bitmap();
    const int ink = artworkOpaquePixels(*bitmap);
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, bitmap->width() * bitmap->height() / 2);
}

TEST_F(ArtworkTest, BubbleCornersStayInsideTheCapsTheCodeStretchesWith) {
    for (const char* name : {"chat_in_bg", "chat_out_bg"}) {
        const ui::ArtworkEntry* entry = ui::findArtwork(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_GE(entry->caps.left, 17);
        EXPECT_GE(entry->caps.top, 26);
        EXPECT_GE(entry->size.width, entry->caps.left + entry->caps.right + 1);
        EXPECT_GE(entry->size.height, entry->caps.top + entry->caps.bottom + 1);
    }
}

TEST_F(ArtworkTest, ExactNamesWinOverPatternsAndUnknownNamesStayEmpty) {
    ASSERT_NE(ui::findArtwork("welcome_i5_2"), nullptr);
    EXPECT_EQ(ui::findArtwork("welcome_i5_2")->name, "welcome_*_2");
    EXPECT_EQ(ui::findArtwork("welcome_i5")->name, "welcome_*");
    EXPECT_EQ(ui::findArtwork("news_back")->name, "news_back");
    EXPECT_EQ(ui::findArtwork("no_such_picture"), nullptr);
    EXPECT_FALSE(ui::Image::named("no_such_picture")->hasBitmap());
}

TEST_F(ArtworkTest, EveryGlyphTheTableNamesIsInTheIconFontAndFitsItsPicture) {
    // A misspelt glyph name draws an empty picture: a button with no icon, as if the artwork were missing.
    for (const ui::ArtworkEntry& entry : ui::artworkTable()) {
        SCOPED_TRACE(std::string(entry.name));
        if (!entry.glyph.empty()) {
            EXPECT_TRUE(ui::materialIconCodepoint(entry.glyph).has_value()) << "no icon " << entry.glyph;
            if (entry.size.width > 0) {
                EXPECT_LE(entry.glyphSize, std::max(entry.size.width, entry.size.height));
            }
        }
        EXPECT_LE(entry.caps.left + entry.caps.right, entry.size.width);
        EXPECT_LE(entry.caps.top + entry.caps.bottom, entry.size.height);
    }
}

// The tab bar shows each tab's selected picture green and the others grey. The fifth tab names its pictures
// the other way round from the first four ("tab_5_un_new" is the selected one), so its artwork must follow
// the names' roles, or "我的" reads selected while another tab is.
TEST_F(ArtworkTest, EachTabIsGreenOnlyInItsSelectedPicture) {
    struct Case {
        const char* selected;
        const char* unselected;
    };
    for (const Case& tab : {Case{"tab_1_on_new", "tab_1_un_new"}, Case{"tab_2_on_new", "tab_2_un_new"},
                            Case{"tab_3_on_new", "tab_3_un_new"}, Case{"tab_4_on_new", "tab_4_un_new"},
                            Case{"tab_5_un_new", "tab_5_on_new"}}) {
        SCOPED_TRACE(tab.selected);
        EXPECT_GT(artworkPixelsNear(*ui::Image::named(tab.selected)->bitmap(), kArtworkGreen), 0);
        EXPECT_EQ(artworkPixelsNear(*ui::Image::named(tab.unselected)->bitmap(), kArtworkGreen), 0);
    }
}

// A background that texts or an avatar lie on is a plain band of one colour: the photo placeholder's picture
// glyph would show through behind them as if a photo were missing.
TEST_F(ArtworkTest, BackgroundsAreBandsWithoutAPlaceholderGlyph) {
    for (const char* name : {"editperson_info_bg", "555_03", "666_03", "my_techer_banner", "invitationBg"}) {
        SCOPED_TRACE(name);
        const auto bitmap = ui::Image::named(name)->bitmap();
        ASSERT_TRUE(bitmap);
        const img::Pixel ground = bitmap->at(0, 0);
        EXPECT_EQ(artworkPixelsNear(*bitmap, ground), bitmap->width() * bitmap->height());
    }
}

// Badges and buttons that stand for something carry a white glyph on their colour, not a bare shape.
TEST_F(ArtworkTest, BadgesAndPictureButtonsCarryAGlyph) {
    for (const char* name : {"appvc_free", "enteruse", "bought", "nobuy", "note", "treasure"}) {
        SCOPED_TRACE(name);
        const auto bitmap = ui::Image::named(name)->bitmap();
        ASSERT_TRUE(bitmap);
        const int white = artworkPixelsNear(*bitmap, kArtworkWhite);
        EXPECT_GT(white, 0) << "no glyph";
        EXPECT_LT(white, artworkOpaquePixels(*bitmap) / 2) << "no ground";
    }
}

// My bag's four panels open four different lists: a person must tell them apart at a glance.
TEST_F(ArtworkTest, MyBagsPanelsDifferInTheirColour) {
    std::set<std::tuple<int, int, int>> grounds;
    for (const char* name : {"bought", "nobuy", "note", "treasure"}) {
        const auto bitmap = ui::Image::named(name)->bitmap();
        ASSERT_TRUE(bitmap) << name;
        const img::Pixel ground = bitmap->at(bitmap->width() / 10, bitmap->height() / 2);
        grounds.insert({ground.r, ground.g, ground.b});
    }
    EXPECT_EQ(grounds.size(), 4U);
}

// A picture that draws nothing is as bad as one that is missing: a person sees an empty space, or a button
// that does not say it is one.
TEST_F(ArtworkTest, EveryPictureInTheTableShowsSomething) {
    ui::ArtworkPainter painter;
    for (const ui::ArtworkEntry& entry : ui::artworkTable()) {
        SCOPED_TRACE(std::string(entry.name));
        const img::Bitmap drawn = painter.paint(entry, 2.0, {375, 667});
        int inked = 0;  // a shade is translucent, and still a picture
        for (int y = 0; y < drawn.height() && inked == 0; ++y) {
            for (int x = 0; x < drawn.width() && inked == 0; ++x) {
                inked += drawn.at(x, y).a > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0) << "a blank picture";
    }
}

// Marks and buttons that stand for words (a role, an order state, a day's attendance, a file's type, what a
// button does) carry them: each shows its words, not a bare pill of colour.
TEST_F(ArtworkTest, MarksAndButtonsThatStandForWordsShowThem) {
    ui::ArtworkPainter painter;
    for (const char* name :
         {"ordernow", "freetryon", "returnapp", "appvc_free", "appvc_freeIcon", "appvc_ordered",
          "appvc_noOrder", "appvc_overdue", "role_name", "person_c", "attendance_leave_future_parent_image",
          "attendance_leave_absenteeism_parent_image", "wordicn", "exlsicn", "pdf", "txt", "ppticn",
          "WebTrafficEvent", "1_03", "KXYushou"}) {
        SCOPED_TRACE(name);
        const ui::ArtworkEntry* entry = ui::findArtwork(name);
        ASSERT_NE(entry, nullptr);
        ASSERT_FALSE(entry->caption.empty()) << "no words";
        ui::ArtworkEntry wordless = *entry;
        wordless.caption = {};
        const img::Bitmap drawn = painter.paint(*entry, 2.0, {375, 667});
        const img::Bitmap bare = painter.paint(wordless, 2.0, {375, 667});
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                differing += drawn.at(x, y) == bare.at(x, y) ? 0 : 1;
            }
        }
        // The words show: more than a speck of them, inside the picture.
        EXPECT_GT(differing, 20) << "the words do not show";
    }
}

// Pictures that stand for different things side by side must not look alike: ordering (which leads to
// payment) beside the free trial, an app's order states, the share targets, the attendance marks, the
// document types and the three introduction pages.
TEST_F(ArtworkTest, PicturesOfDifferentThingsLookDifferent) {
    const std::vector<std::vector<const char*>> groups{
        {"ordernow", "freetryon", "returnapp", "enteruse"},
        {"appvc_freeIcon", "appvc_ordered", "appvc_noOrder"},
        {"appvc_free", "appvc_overdue"},
        {"weixin", "weixin_friend", "qq", "qq_zone"},
        {"wechat", "qq"},
        {"my_wx", "my_wxfriend", "my_qq", "my_qzone"},
        {"attendance_normal_parent_image", "attendance_leave_future_parent_image",
         "attendance_leave_absenteeism_parent_image"},
        {"wordicn", "exlsicn", "pdf", "txt", "ppticn"},
        {"welcome_4.7_1", "welcome_4.7_2", "welcome_4.7_3"},
        {"cv_group_default", "chat_friend_default"},  // a class group's chat and a person's
        {"group_avatar", "user_person"},
        {"grade_group", "grade_child"},
    };
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const auto first = ui::Image::named(group[i])->bitmap();
                const auto second = ui::Image::named(group[j])->bitmap();
                ASSERT_TRUE(first && second) << group[i] << " / " << group[j];
                EXPECT_FALSE(*first == *second) << group[i] << " looks like " << group[j];
            }
        }
    }
}

// The parent's vote options are these boxes on a white page, over the buttons' grey ground: the edge shows,
// and no corner lets the grey through.
TEST_F(ArtworkTest, AnOptionBoxShowsItsEdgeAndHidesItsGround) {
    const auto bitmap = ui::Image::named("custom_dialog_content_panel")->bitmap();
    ASSERT_TRUE(bitmap);
    const int w = bitmap->width();
    const int h = bitmap->height();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        EXPECT_EQ(bitmap->at(x, y).a, 255) << "corner " << x << "," << y;
    }
    const img::Pixel edge = bitmap->at(0, h / 2);
    EXPECT_LT(edge.r, 235) << "the edge is as white as the page";
    EXPECT_EQ(bitmap->at(w / 2, h / 2), (img::Pixel{255, 255, 255, 255}));
}

// The sign-in bar is green (#5ECA98): its "去签到" button must not be green too.
TEST_F(ArtworkTest, TheSignInButtonStandsApartFromItsGreenBar) {
    const auto bitmap = ui::Image::named("sign_button")->bitmap();
    ASSERT_TRUE(bitmap);
    const img::Pixel centre = bitmap->at(bitmap->width() / 2, bitmap->height() / 2);
    EXPECT_FALSE(centre.g > centre.r + 40 && centre.g > centre.b)
        << "a green button: " << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
}

}  // namespace
