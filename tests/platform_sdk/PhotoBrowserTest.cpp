/*
 * Checks a full-screen photo browser that pages through pictures supplied by its delegate. A chat
 * screen plays the delegate: it turns its list of addresses into photos on request, owns the set
 * of selected pictures and records what it is told. Image requests go to a test transport, so a
 * picture arrives when the test answers for it. After changing the address list a test must call
 * reloadData(), because the browser learns of the new count that way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/UiDriver.h"

namespace sdk::test {
namespace {

// A chat screen showing the pictures of a conversation.
class Conversation : public ui::ViewController, public PhotoBrowserDelegate {
  public:
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return addresses.size(); }
    std::shared_ptr<BrowserPhoto> photoBrowser_photoAtIndex(PhotoBrowser&, std::size_t index) override {
        // Counted so that a test can see how many photos the browser asks for, and that it does
        // not ask for the whole conversation.
        ++photosAsked;
        // Uses at(), so an index past the end throws instead of reading outside the list.
        return BrowserPhoto::withURL(addresses.at(index));
    }
    void photoBrowser_didDisplayPhotoAtIndex(PhotoBrowser&, std::size_t index) override {
        shown.push_back(index);
    }
    void photoBrowser_actionButtonPressedForPhotoAtIndex(PhotoBrowser&, std::size_t index) override {
        actions.push_back(index);
    }
    bool photoBrowser_isPhotoSelectedAtIndex(PhotoBrowser&, std::size_t index) override {
        // Selection lives in this set and not in the browser, so the browser's toggle works by
        // asking here and then reporting the opposite.
        return selected.count(index) > 0;
    }
    void photoBrowser_photoAtIndex_selectedChanged(PhotoBrowser&, std::size_t index, bool on) override {
        if (on) {
            selected.insert(index);
        } else {
            selected.erase(index);
        }
    }
    void photoBrowserDidFinishModalPresentation(PhotoBrowser& browser) override {
        ++finished;
        // Passes the call on to the inherited handling, so that counting does not replace what
        // normally happens at the end.
        PhotoBrowserDelegate::photoBrowserDidFinishModalPresentation(browser);
    }

    std::vector<std::string> addresses;
    std::vector<std::size_t> shown;
    std::vector<std::size_t> actions;
    std::set<std::size_t> selected;
    int photosAsked = 0;
    int finished = 0;
};

class PhotoBrowserTest : public WebImageFixture {
  protected:
    void SetUp() override {
        WebImageFixture::SetUp();
        for (int index = 0; index < 5; ++index) {
            // Five addresses, in place before a browser is made, so indices run from 0 to 4.
            chat->addresses.push_back("http://192.0.2.20/upload/" + std::to_string(index) + ".png");
        }
    }

    std::shared_ptr<PhotoBrowser> openAt(std::size_t index) {
        auto browser = ui::make<PhotoBrowser>(chat);
        // The index is set before presenting, so the browser opens on that photo instead of paging
        // to it.
        browser->setCurrentPhotoIndex(index);
        chat->presentViewController(browser, true);
        advance(ui::ViewController::kTransitionDuration);
        return browser;
    }

    std::shared_ptr<Conversation> chat = ui::make<Conversation>();
    lumesca::test::UiDriver driver{chat};
};

TEST_F(PhotoBrowserTest, OpensAtTheChosenPhotoAndLoadsItWithItsNeighbours) {
    auto browser = openAt(2);
    EXPECT_EQ(browser->photoCount(), 5u);
    EXPECT_EQ(browser->currentIndex(), 2u);
    // The title counts from 1 while indices count from 0, so index 2 reads as 3.
    EXPECT_EQ(browser->title(), "3 / 5");
    EXPECT_EQ(chat->shown.back(), 2u);
    // Each page is 375 points wide, so the third page starts at 750.
    EXPECT_EQ(browser->pagingScrollView()->contentOffset().x, 2 * 375);
    EXPECT_EQ(transport->requestCount(), 3u) << "photos 1, 2 and 3";
    EXPECT_EQ(chat->photosAsked, 3);

    // A copy taken before answering, so the loop's length stays fixed while answers are delivered.
    // The three pictures differ in width: 30, 31 and 32.
    const auto requests = transport->requests();
    for (std::size_t answered = 0; answered < requests.size(); ++answered) {
        ASSERT_TRUE(answer(200, pngBytes(30 + static_cast<int>(answered), 20)));
    }
    ASSERT_TRUE(browser->pageView(2)->image());
    EXPECT_TRUE(browser->pageView(1)->image());
    // Photo 4 is two pages away from photo 2, beyond the neighbours that are loaded ahead.
    EXPECT_FALSE(browser->pageView(4)->image());
}

TEST_F(PhotoBrowserTest, SwipingPagesThroughThePhotos) {
    auto browser = openAt(0);
    // A drag of 300 points on a page of 375 is enough to settle on the next page.
    ASSERT_TRUE(browser->pagingScrollView()->drag({300, 0}));
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_TRUE(browser->showNextPhoto());
    EXPECT_EQ(browser->title(), "3 / 5");
    EXPECT_TRUE(browser->showPreviousPhoto());
    // The opening photo counts as displayed too, followed by the swipe to 1, the step to 2 and the
    // step back to 1.
    EXPECT_EQ(chat->shown, (std::vector<std::size_t>{0, 1, 2, 1}));
    browser->setCurrentPhotoIndex(4);
    EXPECT_FALSE(browser->showNextPhoto()) << "the last photo";
}

TEST_F(PhotoBrowserTest, AfterADeletionReloadingKeepsThePlaceInRange) {
    auto browser = openAt(4);
    // Dropping the last and the first address leaves three. The old place, 4, no longer exists, so
    // the browser moves to the last valid index, 2.
    chat->addresses.pop_back();
    chat->addresses.erase(chat->addresses.begin());
    browser->reloadData();
    EXPECT_EQ(browser->photoCount(), 3u);
    EXPECT_EQ(browser->currentIndex(), 2u);
    EXPECT_EQ(browser->title(), "3 / 3");
    EXPECT_EQ(browser->pagingScrollView()->contentSize().width, 3 * 375);
    chat->addresses.clear();
    browser->reloadData();
    // With no photos there is no current one to act on, so the action button reports nothing.
    EXPECT_EQ(browser->photoCount(), 0u);
    EXPECT_FALSE(browser->pressAction());
}

TEST_F(PhotoBrowserTest, DoneAndTheSwipeAwayEndTheModalPresentation) {
    auto browser = openAt(0);
    EXPECT_FALSE(browser->doneButton()->isHidden());
    // Switches off the swipe alone; the Done button tapped next still works.
    browser->options().enableSwipeToDismiss = false;
    EXPECT_FALSE(browser->swipeToDismiss());
    ASSERT_TRUE(driver.tap(browser->doneButton()));
    EXPECT_EQ(chat->finished, 1);
    // The delegate hears of the end at once, but the screen is free only after the closing
    // transition.
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(chat->presentedViewController(), nullptr);
    EXPECT_FALSE(browser->pressDone()) << "no longer presented";
}

TEST_F(PhotoBrowserTest, ActionAndSelectionGoToTheDelegate) {
    // Built here and not through openAt(), because the selection option is set before presenting.
    // Presenting without animation makes moving the clock unnecessary.
    auto browser = ui::make<PhotoBrowser>(chat);
    browser->options().displaySelectionButtons = true;
    browser->setCurrentPhotoIndex(1);
    chat->presentViewController(browser, false);
    EXPECT_TRUE(browser->pressAction());
    EXPECT_TRUE(browser->toggleSelection());
    EXPECT_EQ(chat->actions, std::vector<std::size_t>{1});
    EXPECT_EQ(chat->selected, std::set<std::size_t>{1});
    // The second toggle finds index 1 in the delegate's set and takes it out again.
    EXPECT_TRUE(browser->toggleSelection());
    EXPECT_TRUE(chat->selected.empty());
    // Options are read when the button is pressed, so a change applies to a browser already on
    // screen.
    browser->options().displayActionButton = false;
    EXPECT_FALSE(browser->pressAction());
}

TEST_F(PhotoBrowserTest, ControlsHideAfterTheirDelayUnlessAlwaysShown) {
    auto browser = openAt(0);
    EXPECT_FALSE(browser->areControlsHidden());
    advance(5);
    EXPECT_TRUE(browser->areControlsHidden());
    EXPECT_TRUE(browser->tapPhoto());
    EXPECT_FALSE(browser->areControlsHidden());
    // With controls always shown a tap has nothing to toggle, so it returns false.
    browser->options().alwaysShowControls = true;
    EXPECT_FALSE(browser->tapPhoto());
}

TEST_F(PhotoBrowserTest, PhotosFromFilesAndMemory) {
    const auto file = os::Sandbox::documents() / "upload" / "local.png";
    // The folder may not exist yet, and the file cannot be written without it.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(os::writeFileAtomically(file, pngBytes(12, 9)));
    auto fromFile = BrowserPhoto::withFile(file);
    bool done = false;
    // A file loads within the call, so the flag is already set on the next line without running
    // pending work.
    fromFile->loadUnderlyingImage([&done] { done = true; });
    EXPECT_TRUE(done);
    ASSERT_TRUE(fromFile->underlyingImage());
    EXPECT_EQ(fromFile->underlyingImage()->size(), (ui::Size{12, 9}));

    auto missing = BrowserPhoto::withFile(file.parent_path() / "gone.png");
    // The completion may be left out. A missing file marks the photo as failed by the time the
    // call returns.
    missing->loadUnderlyingImage({});
    EXPECT_TRUE(missing->hasFailed());
    EXPECT_FALSE(BrowserPhoto::withImage(picture(1, 1))->hasFailed());
}

}  // namespace
}  // namespace sdk::test
