/*
 * Follows pictures from a URL into image views and buttons, through the memory and disk caches and
 * the downloader. A load first looks in the cache; on a miss it shows the placeholder and sends a
 * request, which the transport holds until the test answers it. A good answer is stored in both
 * caches and shown, while a failure reaches the callback and leaves the placeholder. Further tests
 * cover shared, replaced, cancelled and no longer wanted loads, and a blocking load that fetches
 * at once. Held requests are answered oldest first, so the order of the loads decides which one an
 * answer belongs to.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/ImageCache.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/WebImageManager.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace sdk::test {
namespace {

// The two addresses differ only in the file name, so mixing up their entries or downloads would
// show.
constexpr const char* kAvatar = "http://192.0.2.10/Tarnwell_share/avatar/77.png";
constexpr const char* kOther = "http://192.0.2.10/Tarnwell_share/avatar/78.png";

class WebImageTest : public WebImageFixture {
  protected:
    std::shared_ptr<ui::ImageView> view = ui::make<ui::ImageView>(ui::Rect{0, 0, 40, 40});
    ui::ImagePtr placeholder = ui::Image::named("avatar_default");
    ImageCache& cache = ImageCache::shared();
};

TEST_F(WebImageTest, ADownloadShowsThePlaceholderUntilThePictureArrivesAndIsKept) {
    std::vector<WebImageOutcome> outcomes;
    setImageWithURL(view, kAvatar, placeholder,
                    [&outcomes](const WebImageOutcome& outcome) { outcomes.push_back(outcome); });
    // The request is still held at this point, so the placeholder is what the view can show.
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_EQ(transport->requests()[0].url, kAvatar);

    // Unequal sides, so a swapped width and height would be noticed.
    ASSERT_TRUE(answer(200, pngBytes(8, 6)));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size{8, 6}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error);
    // None means the picture came from the network, not from a cache.
    EXPECT_EQ(outcomes[0].cacheType, ImageCacheType::None);
    EXPECT_TRUE(cache.imageFromMemory(kAvatar));
    EXPECT_TRUE(cache.diskContains(kAvatar));
    EXPECT_EQ(imageURL(*view), kAvatar);
}

TEST_F(WebImageTest, ACachedPictureShowsAtOnceWithoutARequest) {
    // Fills both memory and disk, so the first load below is served from memory.
    cache.store(kAvatar, picture(3, 3), pngBytes(3, 3));
    setImageWithURL(view, kAvatar, placeholder);
    EXPECT_EQ(view->image()->size(), (ui::Size{3, 3}));

    // With memory empty, the next load has to read the disk. A new view is used because the first
    // one already shows the picture.
    cache.clearMemory();
    auto second = ui::make<ui::ImageView>();
    std::vector<ImageCacheType> kinds;
    setImageWithURL(second, kAvatar, placeholder,
                    [&kinds](const WebImageOutcome& outcome) { kinds.push_back(outcome.cacheType); });
    EXPECT_EQ(second->image()->size(), (ui::Size{3, 3})) << "read back from disk";
    // No turn of the main loop was needed: a disk hit calls back before setImageWithURL returns.
    EXPECT_EQ(kinds, std::vector<ImageCacheType>{ImageCacheType::Disk});
    EXPECT_EQ(transport->requestCount(), 0u) << "a hit does no request";
}

TEST_F(WebImageTest, AFailedDownloadLeavesThePlaceholderAndCachesNothing) {
    struct Case {
        int status;
        std::string body;
    };
    // Two ways to fail: an error status, and a good status whose body is not a picture. The second
    // round sends its own request because the first failure was not cached.
    for (const auto& failure : {Case{404, "not here"}, Case{200, "<html>error page</html>"}}) {
        std::vector<WebImageOutcome> outcomes;
        setImageWithURL(view, kAvatar, placeholder,
                        [&outcomes](const WebImageOutcome& outcome) { outcomes.push_back(outcome); });
        ASSERT_TRUE(answer(failure.status, failure.body));
        EXPECT_EQ(view->image(), placeholder) << failure.status;
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].error);
        EXPECT_FALSE(cache.image(kAvatar));
    }
    setImageWithURL(view, "", placeholder);
    EXPECT_EQ(view->image(), placeholder) << "no address: the placeholder, no request";
    // One request for each failed round; the empty address adds none.
    EXPECT_EQ(transport->requestCount(), 2u);
}

TEST_F(WebImageTest, RemovingAPictureFromTheCacheForcesANewRequest) {
    setImageWithURL(view, kAvatar, placeholder);
    ASSERT_TRUE(answer(200, pngBytes(8, 8)));
    bool removed = false;
    cache.removeImage(kAvatar, true, [&removed] { removed = true; });
    EXPECT_FALSE(removed) << "reported on the main loop";
    runPending();
    EXPECT_TRUE(removed);

    setImageWithURL(view, kAvatar, placeholder);
    EXPECT_EQ(view->image(), placeholder);
    // A second request means that neither memory nor disk still had the picture.
    EXPECT_EQ(transport->requestCount(), 2u);
}

TEST_F(WebImageTest, EveryRequestCarriesTheHooksHeadersOfThatMoment) {
    std::string session = "s-1";
    // The hook runs for each request and reads session by reference, so the change between the two
    // loads reaches only the second one.
    ImageDownloader::shared().setHeadersHook([&session] {
        return net::HttpHeaders{{"sessionid", session}, {"userid", "1034_77"}};
    });
    setImageWithURL(view, kAvatar);
    session = "s-2";
    setImageWithURL(ui::make<ui::ImageView>(), kOther);
    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.get("sessionid"), "s-1");
    EXPECT_EQ(requests[0].headers.get("userid"), "1034_77");
    EXPECT_EQ(requests[1].headers.get("sessionid"), "s-2");
}

TEST_F(WebImageTest, LoadsOfOneURLShareADownloadAndAReplacedLoadIsIgnored) {
    auto first = ui::make<ui::ImageView>();
    auto second = ui::make<ui::ImageView>();
    setImageWithURL(first, kAvatar, placeholder);
    setImageWithURL(second, kAvatar, placeholder);
    EXPECT_EQ(transport->requestCount(), 1u);

    // The first view moves on to another picture while its old download continues for the second
    // view.
    setImageWithURL(first, kOther, placeholder);
    // Answers the older request, for kAvatar; the next answer belongs to kOther. Sizes 5 and 7
    // tell the two pictures apart.
    ASSERT_TRUE(answer(200, pngBytes(5, 5)));
    EXPECT_EQ(second->image()->size(), (ui::Size{5, 5}));
    EXPECT_EQ(first->image(), placeholder) << "the view now waits for another picture";
    ASSERT_TRUE(answer(200, pngBytes(7, 7)));
    EXPECT_EQ(first->image()->size(), (ui::Size{7, 7}));
}

TEST_F(WebImageTest, AnOutcomeIsHandedOnlyToCallersTheAppStillWantsItFor) {
    // The app ties each caller to the account it asked for; here a number stands for the account.
    int account = 1;
    // The outer function runs when a caller asks and copies the account of that moment; the one it
    // returns runs when the outcome is there and compares the copy with the current account. A
    // caller that asked under 1 is refused once the account is 2, while one that asked under 2 is
    // served.
    ImageDownloader::shared().setStillWantedHook([&account] {
        return [&account, asked = account] { return account == asked; };
    });
    auto leftBehind = ui::make<ui::ImageView>();
    std::vector<WebImageOutcome> leftBehindOutcomes;
    const auto record = [&leftBehindOutcomes](const WebImageOutcome& outcome) {
        leftBehindOutcomes.push_back(outcome);
    };
    setImageWithURL(leftBehind, kAvatar, placeholder, record);
    setImageWithURL(ui::make<ui::ImageView>(), kOther, placeholder, record);

    // The account changes while both requests are still held.
    account = 2;
    auto next = ui::make<ui::ImageView>();
    setImageWithURL(next, kAvatar, placeholder);
    EXPECT_EQ(transport->requestCount(), 2u) << "the next caller joins the download under way";

    // One answer serves a shared download with two callers, and only the one that asked under
    // account 2 gets the picture. The 404 then ends the kOther download, whose caller also
    // belonged to account 1.
    ASSERT_TRUE(answer(200, pngBytes(4, 4)));
    ASSERT_TRUE(answer(404, "not here"));
    ASSERT_TRUE(next->image());
    EXPECT_EQ(next->image()->size(), (ui::Size{4, 4}));
    EXPECT_EQ(leftBehind->image(), placeholder) << "the picture of the account that left is not shown";
    EXPECT_TRUE(leftBehindOutcomes.empty()) << "neither its picture nor its failure is handed on";
    // Withheld outcomes must still finish their downloads, or later loads could join one that
    // never ends.
    EXPECT_EQ(ImageDownloader::shared().activeDownloads(), 0u);
}

TEST_F(WebImageTest, AViewThatIsGoneOrCancelledStopsItsDownload) {
    auto shortLived = ui::make<ui::ImageView>();
    setImageWithURL(shortLived, kAvatar, placeholder);
    // This view was the only one waiting, so the cancel ends the download and its request too.
    // With another view waiting, the download would have to go on.
    cancelImageLoad(*shortLived);
    EXPECT_EQ(ImageDownloader::shared().activeDownloads(), 0u) << "nobody else waited for it";
    EXPECT_EQ(transport->heldCount(), 0u) << "the request was aborted";

    setImageWithURL(shortLived, kAvatar, placeholder);
    // The view goes without a cancel; its request is still held, so answer finds one to reply to.
    shortLived.reset();
    EXPECT_TRUE(answer(200, pngBytes(2, 2))) << "the answer for a view that is gone changes nothing";
}

TEST_F(WebImageTest, AButtonBackgroundLoadsForItsState) {
    auto button = ui::make<ui::Button>(ui::Rect{0, 0, 30, 30});
    // The picture belongs to one control state, so the placeholder and the download must both land
    // in Normal.
    setBackgroundImageWithURL(button, kAvatar, ui::ControlState::Normal, placeholder);
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Normal), placeholder);
    ASSERT_TRUE(answer(200, pngBytes(30, 30)));
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Normal)->size(), (ui::Size{30, 30}));
}

TEST_F(WebImageTest, ClearingAndCleaningTheCache) {
    cache.store(kAvatar, picture(1, 1), pngBytes(1, 1));
    cache.store(kOther, picture(1, 1), pngBytes(1, 1));
    ASSERT_EQ(cache.diskCount(), 2u);

    // One entry written a fortnight ago on the process clock.
    const auto old = std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::seconds>(
        std::chrono::seconds(static_cast<long long>(now() - 14 * 24 * 3600))));
    // Both files get an explicit time counted from now(), the test's own clock, because the file
    // system stamps them by the real one. 14 days is well past the week's limit, while the other
    // file has no age at all.
    std::filesystem::last_write_time(cache.diskStore().pathFor(kAvatar), old);
    std::filesystem::last_write_time(
        cache.diskStore().pathFor(kOther),
        std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::seconds>(
            std::chrono::seconds(static_cast<long long>(now())))));
    cache.cleanDisk();
    EXPECT_FALSE(cache.diskContains(kAvatar)) << "older than a week";
    EXPECT_TRUE(cache.diskContains(kOther));

    cache.clearMemory();
    EXPECT_EQ(cache.memoryCount(), 0u);
    bool cleared = false;
    // Memory is emptied at once, but the end of the disk clearing is reported on the main loop.
    cache.clearDisk([&cleared] { cleared = true; });
    runPending();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(cache.diskCount(), 0u);
    // Looks in both caches, so it confirms that neither kept a copy.
    EXPECT_FALSE(cache.image(kOther));
}

TEST_F(WebImageTest, ALoadThatCannotWaitFetchesAtOnceWithTheHooksHeadersAndKeepsThePicture) {
    ImageDownloader::shared().setHeadersHook([] { return net::HttpHeaders{{"sessionid", "s-9"}}; });
    // The view's download waits; the caller that cannot wait gets its own answer at once.
    setImageWithURL(view, kAvatar, placeholder);
    // The new handler answers later requests at once; the view's request, sent before, stays held.
    transport->setHandler([](const net::HttpRequest&) { return std::optional(reply(200, pngBytes(9, 4))); });
    // The local name hides the fixture's now() for the rest of this test.
    const auto now = WebImageManager::shared().loadNow(kAvatar);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->size(), (ui::Size{9, 4}));
    // The blocking load did not join the held download of the same URL but sent a second request.
    ASSERT_EQ(transport->requestCount(), 2u);
    EXPECT_EQ(transport->requests()[1].headers.get("sessionid"), "s-9");
    EXPECT_TRUE(cache.diskContains(kAvatar));
    EXPECT_EQ(WebImageManager::shared().loadNow(kAvatar), now) << "kept in memory: no request";
    EXPECT_EQ(transport->requestCount(), 2u);

    transport->setHandler([](const net::HttpRequest&) { return std::optional(reply(404, "")); });
    EXPECT_FALSE(WebImageManager::shared().loadNow(kOther));
    EXPECT_FALSE(cache.image(kOther));
    EXPECT_FALSE(WebImageManager::shared().loadNow("file:///etc/passwd"));
    // The three are the view's, the one answered with 200 and the one answered with 404; the file
    // address was refused before any request.
    EXPECT_EQ(transport->requestCount(), 3u);
}

TEST_F(WebImageTest, OnlyWebAddressesAreFetched) {
    std::vector<WebImageOutcome> outcomes;
    // A refused address still reports to its caller: one outcome with an error, and nothing sent.
    WebImageManager::shared().load(
        "file:///etc/passwd", [&outcomes](const WebImageOutcome& outcome) { outcomes.push_back(outcome); });
    runPending();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].error);
    EXPECT_EQ(transport->requestCount(), 0u);
}

}  // namespace
}  // namespace sdk::test
