/*
 * Shows AlbumPhotoBrowser on a driven screen and checks which controls appear and what setting an
 * album cover sends and reports. show() builds and presents a browser, and confirmCover() presses
 * the cover button and accepts the alert. The request then reaches a loopback server, and its
 * reply comes back as a tip on the screen and as a notification counted in coversSet. Replies are
 * handled on the main loop, so the tests run that loop until the effect appears. The configuration
 * and the HTTP manager are shared by the process, so they are prepared before each test and reset
 * after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WidgetFixture.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/AlbumPhotoBrowser.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"
#include "support/RequestFaults.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

// Supplies a fixed number of photos with a numbered address for each. The tests look at controls
// and requests and not at the pictures, so nothing depends on these addresses loading.
class AlbumPhotos : public sdk::PhotoBrowserDelegate {
  public:
    explicit AlbumPhotos(std::size_t count) : count_(count) {}
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) override { return count_; }
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                 std::size_t index) override {
        return sdk::BrowserPhoto::withURL("http://127.0.0.1:1/p" + std::to_string(index) + ".jpg");
    }

  private:
    std::size_t count_;
};

// The album and class ids are the same for all items and reappear in the request checks, while the
// photo id tells the items apart. The creator is what gets compared with the signed-in user.
std::shared_ptr<ADTAlbumItemInfo> albumItem(std::string photoId, std::string creator, bool personal) {
    auto item = std::make_shared<ADTAlbumItemInfo>();
    item->m_strAlbumId = "al1";
    item->m_strClassId = "c9";
    item->m_strPhotoId = std::move(photoId);
    item->m_strAlbumCreateId = std::move(creator);
    item->m_isPersonal = personal;
    return item;
}

class AlbumPhotoBrowserTest : public test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Config::shared().merge(servers.configPatch());
        HttpConnctionManager::resetForTesting();
        // Signs in user 1001, the id the ownership rows and the personal cover request depend on.
        // A fatal failure in SetUp keeps the test body from running, so no test continues without
        // a user.
        ASSERT_TRUE(
            LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"token", "t"}, {"userType", "1"}}));
        // The callback captures this fixture, so the observer has to be removed in TearDown; a
        // later notification would otherwise reach a destroyed object.
        os::NotificationCenter::defaultCenter().addObserver(this, AlbumPhotoBrowser::kCoverSetNotification,
                                                            [this](const os::Notification&) { ++coversSet; });
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter().removeObserver(this);
        // The screens held by the driver are released here, while the loopback servers, which are
        // members of the fixture, are still running.
        driver.reset();
        HttpConnctionManager::resetForTesting();
        Config::shared().reload();
        WidgetFixture::TearDown();
    }

    // The browser with `photos` photos, shown by a screen, after `configure` set its flags and items.
    std::shared_ptr<AlbumPhotoBrowser> show(std::size_t photos,
                                            const std::function<void(AlbumPhotoBrowser&)>& configure) {
        delegate = std::make_shared<AlbumPhotos>(photos);
        auto browser = ui::make<AlbumPhotoBrowser>(delegate);
        // Flags, items and the start index are set before the browser is presented, so they are in
        // place when it is shown. Running the pending work afterwards lets the tests check the
        // controls right away.
        configure(*browser);
        auto root = ui::make<ui::ViewController>();
        driver = std::make_unique<test::UiDriver>(root);
        root->presentViewController(browser, false);
        driver->runPending();
        return browser;
    }
    // Looks at the newest alert only and returns false when there is none or its title differs, so
    // a browser that does not ask for confirmation fails the calling test before it waits for a
    // reply.
    bool confirmCover(AlbumPhotoBrowser& browser) {
        browser.setCoverBtnClicked();
        const auto alerts = ui::Alert::visibleAlerts();
        if (alerts.empty() || alerts.back()->title() != "确定设置此图片为封面") {
            return false;
        }
        return alerts.back()->pressButton("好");
    }
    static bool waitUntil(const std::function<bool()>& done) { return test::runMainLoopUntil(done); }

    test::LoopbackApiServers servers;
    std::shared_ptr<AlbumPhotos> delegate;
    std::unique_ptr<test::UiDriver> driver;
    int coversSet = 0;
};

TEST_F(AlbumPhotoBrowserTest, ABrowserWithNoSettingsIsInAlbumModeWithTheCoverControlsHidden) {
    auto browser = show(2, [](AlbumPhotoBrowser&) {});
    EXPECT_TRUE(browser->isFromAlbum);
    ASSERT_TRUE(browser->bottom());
    // The bar starts exactly at the bottom edge of the screen: it exists but lies wholly outside
    // the visible area.
    EXPECT_EQ(browser->bottom()->frame().y(), ui::Screen::main().height());
    ASSERT_TRUE(browser->infoBtn()) << "the comment button stays unless suppressed";
    EXPECT_EQ(browser->infoBtn()->title(ui::ControlState::Normal), "评论");
    EXPECT_TRUE(browser->setCoverBtn()->isHidden());
    EXPECT_TRUE(browser->uploadIcon()->isHidden());
    EXPECT_FALSE(browser->backBtn()->isHidden());
    EXPECT_EQ(browser->titleLabel()->text(), "1 / 2") << "without album items the photos are counted";

    // The flags are set together to get the plain mode. It builds no bar at all, unlike the album
    // mode above, where the bar exists off screen.
    auto plain = show(2, [](AlbumPhotoBrowser& b) {
        b.defaultView = true;
        b.isPresent = true;
        b.isQXPhoto = true;
    });
    EXPECT_FALSE(plain->bottom()) << "plain mode has no album bar";
    EXPECT_TRUE(plain->backBtn()->isHidden());
    EXPECT_EQ(plain->navigationBG()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(plain->view()->backgroundColor(), ui::Color::black());
}

// The signed-in user is 1001. The controls show when the album is personal or its creator is that
// user, so creator 2002 sees them hidden for a class album and shown for a personal one. isMyself
// is true in all rows and so does not decide the outcome.
TEST_F(AlbumPhotoBrowserTest, OnlyTheAlbumsOwnerSeesTheCoverControls) {
    const struct {
        const char* creator;
        bool personal;
        bool shown;
    } cases[] = {{"1001", false, true}, {"2002", false, false}, {"2002", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.creator) + (c.personal ? " personal" : " class"));
        auto browser = show(1, [&](AlbumPhotoBrowser& b) {
            b.isMyself = true;
            b.m_arrItemData = {albumItem("ph0", c.creator, c.personal)};
        });
        EXPECT_EQ(browser->setCoverBtn()->isHidden(), !c.shown);
        EXPECT_EQ(browser->uploadIcon()->isHidden(), !c.shown);
    }
}

// Every reply is announced, whatever code it carries or lacks (the album screens ask again), and tells the
// server's own words.
TEST_F(AlbumPhotoBrowserTest, TheCoverGoesToThePhotoInViewAndEveryReplyIsAnnounced) {
    const struct {
        const char* name;
        nlohmann::json reply;
        const char* tip;
    } cases[] = {
        {"refused", {{"ret", "-1"}, {"msg", "不是相册创建者"}}, "不是相册创建者"},
        {"answered without a code", {{"msg", "封面已更换"}}, "封面已更换"},
        {"accepted", {{"ret", "0"}, {"msg", "设置成功"}}, "设置成功"},
    };
    auto browser = show(5, [](AlbumPhotoBrowser& b) {
        b.isMyself = true;
        for (int i = 0; i < 5; ++i) {
            b.m_arrItemData.push_back(albumItem("ph" + std::to_string(i), "1001", false));
        }
    });
    // Two steps lead from index 0 to index 2. The title counts from one and reads "3 / 5", while
    // the request must name "ph2".
    browser->showNextPhoto();
    browser->showNextPhoto();
    EXPECT_EQ(browser->titleLabel()->text(), "3 / 5");
    int announced = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is copied into the handler, because the server keeps the handler after this
        // statement. Registering the path again in the next row changes the answer.
        servers.legacyInterfaces.onPath(
            "/Tarnwell/interfaces/album/updatecover",
            [reply = c.reply](const test::ServerCall&) { return test::ServerReply::encrypted(reply); });
        ASSERT_TRUE(confirmCover(*browser));
        // coversSet is not cleared between rows, so each row waits for one more than the number
        // already announced. Even the refusal with code -1 has to raise it.
        ASSERT_TRUE(waitUntil([&] { return coversSet == announced + 1; }));
        ++announced;
        ASSERT_TRUE(waitUntil([&] { return driver->findByText(c.tip) != nullptr; })) << driver->dump();
        const auto call = servers.legacyInterfaces.calls().back();
        EXPECT_EQ(call.field("album_id"), "al1");
        EXPECT_EQ(call.field("class_id"), "c9");
        EXPECT_EQ(call.field("photo_id"), "ph2");
    }
}

TEST_F(AlbumPhotoBrowserTest, ACoverRequestCutOffIsToldInTheAppsOwnWords) {
    // The request for this command is broken off before a usable reply, so there are no server
    // words to show and the app must supply its own.
    servers.legacyInterfaces.setFaults(test::faultOnCommand("updatecover"));
    auto browser = show(1, [](AlbumPhotoBrowser& b) {
        b.isMyself = true;
        b.m_arrItemData = {albumItem("ph0", "1001", false)};
    });
    ASSERT_TRUE(confirmCover(*browser));
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; })) << driver->dump();
    // The HTTP library's own error text must not reach the screen, and without a reply no cover
    // change is announced.
    EXPECT_FALSE(test::showsHttpLibraryText(driver->dump())) << driver->dump();
    EXPECT_EQ(coversSet, 0);
}

// A personal album uses a different path, checkcover, and sends the id of the signed-in user.
TEST_F(AlbumPhotoBrowserTest, ConfirmingBeforeAnyPagingActsOnTheStartPhotoOfAPersonalAlbum) {
    servers.legacyInterfaces.onPath("/Tarnwell/interfaces/album/checkcover", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"ret", "0"}, {"msg", "设置成功"}});
    });
    // There are three photos but only two album items, so the last photo has no item behind it.
    // The browser starts at index 1, which is "ph1".
    auto browser = show(3, [](AlbumPhotoBrowser& b) {
        b.isMyself = true;
        b.m_arrItemData = {albumItem("ph0", "0", true), albumItem("ph1", "0", true)};
        b.setCurrentPhotoIndex(1);
    });
    // Clearing the current item forces the confirmation to find it again from the current index.
    // Without that lookup no request would name "ph1".
    browser->m_currentData.reset();
    ASSERT_TRUE(confirmCover(*browser));
    ASSERT_TRUE(waitUntil([&] { return coversSet == 1; }));
    const auto call = servers.legacyInterfaces.calls().back();
    EXPECT_EQ(call.field("userid"), "1001");
    EXPECT_EQ(call.field("photo_id"), "ph1");

    // Index 2 lies beyond the two items, so the current item must become empty and not stay at
    // "ph1", or the cover would go to a photo that is no longer in view.
    browser->showNextPhoto();
    EXPECT_FALSE(browser->m_currentData) << "a photo without an album item has nothing to act on";
    const auto calls = servers.legacyInterfaces.callCount();
    // The alert still appears and can be confirmed, but nothing may be sent. The number of calls
    // is compared after the pending work has run, so a request queued by the button would have had
    // its turn.
    ASSERT_TRUE(confirmCover(*browser));
    driver->runPending();
    EXPECT_EQ(servers.legacyInterfaces.callCount(), calls);
}

}  // namespace
}  // namespace lumesca
