/*
 * Shows a splash picture from local storage at once, then asks the server whether there is a newer
 * one. The stored key ties these steps together: it decides between the saved file and a packaged
 * image, and a reply with the same key starts no download. A new picture is written to disk before
 * its key, and is shown if the splash still lives. Separately, the timer and the login each set a
 * flag, and the one that comes second triggers the removal. Pending callbacks hold the view
 * weakly, so they never prolong its life.
 */
#include "screens/LaunchImageView.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

struct SplashScreenClass {
    double width;
    double height;
    const char* picType;
    const char* placeholder;
};

// Sizes are in pixels, portrait. A 375 x 667 point screen at scale 2 gives 750 x 1334 and type
// "3"; the same points at scale 3 give 1125 x 2001 and type "4".
constexpr SplashScreenClass kSplashScreenClasses[] = {
    {640, 960, "1", "LaunchImage-700@2x"},
    {640, 1136, "2", "LaunchImage-700-568h@2x"},
    {750, 1334, "3", "LaunchImage-800-667h@2x"},
    {1125, 2001, "4", "LaunchImage-800-Portrait-736h@3x"},
    {1242, 2208, "4", "LaunchImage-800-Portrait-736h@3x"},
};

const SplashScreenClass* currentSplashScreenClass() {
    const ui::Screen& screen = ui::Screen::main();
    const double width = screen.width() * screen.scale();
    const double height = screen.height() * screen.scale();
    // The match is exact, with no nearest size: any other screen, or a listed one turned to
    // landscape, yields null, and both callers supply their own fallback.
    for (const auto& candidate : kSplashScreenClasses) {
        if (candidate.width == width && candidate.height == height) {
            return &candidate;
        }
    }
    return nullptr;
}

std::filesystem::path storedSplashPath() {
    return os::Sandbox::documents() / LaunchImageView::kStoredPictureFile;
}

ui::ImagePtr readStoredSplash() {
    const auto bytes = os::readFile(storedSplashPath());
    // A file that is absent and one that does not decode both end as a null image.
    if (!bytes) {
        return nullptr;
    }
    auto bitmap =
        img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    return bitmap ? ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*bitmap))) : nullptr;
}

}  // namespace

std::shared_ptr<LaunchImageView> LaunchImageView::initWithFrame(ui::Rect frame) {
    auto view = ui::make<LaunchImageView>(frame);
    // setup takes a reference to the view through selfAs, so it runs only after make has given the
    // view its shared owner, not in the constructor.
    view->setup();
    return view;
}

const std::string& LaunchImageView::picType() {
    if (!picType_) {
        const auto* screenClass = currentSplashScreenClass();
        // A screen outside the table still needs a type for the request, so it is given "3".
        picType_ = screenClass ? screenClass->picType : "3";
    }
    return *picType_;
}

const std::optional<std::string>& LaunchImageView::placeholderImageName() {
    // The outer optional tells whether the lookup was done, the inner one whether it found a name;
    // a miss is therefore remembered too and not searched for again.
    if (!placeholderImageName_) {
        const auto* screenClass = currentSplashScreenClass();
        placeholderImageName_ =
            screenClass ? std::optional<std::string>(screenClass->placeholder) : std::nullopt;
    }
    return *placeholderImageName_;
}

void LaunchImageView::setup() {
    picKey_ = storedPicKey();
    // The packaged image is considered only when no key is stored.
    if (!picKey_.empty()) {
        setImage(readStoredSplash());
    } else if (const auto& placeholder = placeholderImageName()) {
        setImage(ui::Image::named(*placeholder));
    }

    std::weak_ptr<LaunchImageView> weak = selfAs(this);
    // The automatic login ends the launch's scope while this is on its way.
    AccountScope::sendUnbound(AccountScope::Unbound::LaunchPicture, [this, weak] {
        HttpConnctionManager::sharedInstance().getLoginPicWithType_successBlock_failedBlock(
            picType(),
            [weak](const nlohmann::json& reply) {
                if (!isReplySuccess(reply)) {
                    return;
                }
                const std::string key = stringForKey(reply, "pic_key");
                const std::string url = stringForKey(reply, "pic_path");
                // While the splash lives, the key it holds is the one compared; otherwise the
                // stored key is read afresh. The return keeps one reply from starting two
                // downloads.
                if (auto view = weak.lock()) {
                    view->UPdateLaunchImg_URL(key, url);
                    return;
                }
                // The splash went before the server answered; the picture is still the next launch's.
                downloadPicture({}, storedPicKey(), key, url);
            },
            [](const ApiOperationPtr&, const ApiError& error) {
                LOG_DEBUG("广告页请求失败{}", error.message);
            });
    });

    // The time runs from setup, independent of when the server answers or a picture arrives.
    os::dispatch_after(kMinimumDisplaySeconds, [weak] {
        if (auto view = weak.lock()) {
            view->setIs3sDelay(true);
        }
    });
}

bool LaunchImageView::UPdateLaunchImg_URL(const std::string& key, const std::string& url) {
    return downloadPicture(selfAs(this), picKey_, key, url);
}

std::string LaunchImageView::storedPicKey() {
    return os::UserDefaults::standard()->stringForKey(kPicKeyDefaultsKey).value_or("");
}

bool LaunchImageView::downloadPicture(const std::weak_ptr<LaunchImageView>& shownIn,
                                      const std::string& currentKey, const std::string& key,
                                      const std::string& url) {
    // The same key means the picture is already held. True further down only says that a download
    // was requested, not that it succeeded.
    if (key == currentKey || url.empty()) {
        return false;
    }
    // The outer callable captures references and so relies on being run before this method
    // returns; the completion handler outlives the call and copies the view reference and the key.
    AccountScope::sendUnbound(AccountScope::Unbound::LaunchPicture, [&shownIn, &key, &url] {
        sdk::ImageDownloader::shared().download(
            url, [shownIn, key](const sdk::ImageDownloader::Result& result) {
                if (!result.image) {
                    LOG_DEBUG("splash picture not downloaded: {}", result.error.value_or(""));
                    return;
                }
                // On a slow network the picture comes after the splash has gone: it is kept all the same, or
                // the next launch would download it again.
                const bool stored = storePicture(key, result.image);
                // The picture is shown even if writing failed, but picKey_ then keeps its old
                // value, so it goes on matching the stored key.
                if (auto view = shownIn.lock()) {
                    view->setImage(result.image);
                    if (stored) {
                        view->picKey_ = key;
                    }
                }
            });
    });
    return true;
}

bool LaunchImageView::storePicture(const std::string& key, const ui::ImagePtr& picture) {
    const auto& bitmap = picture ? picture->bitmap() : nullptr;
    const auto png = bitmap ? img::encodePng(*bitmap) : std::nullopt;
    // No picture, no bitmap and a failed encoding all leave png empty, and the short circuit then
    // skips the write.
    if (!png ||
        !os::writeFileAtomically(storedSplashPath(),
                                 std::string_view(reinterpret_cast<const char*>(png->data()), png->size()))) {
        return false;
    }
    // The key follows the file. If the app stops between the two, the old key remains and the
    // picture is fetched again; the reverse order could record a key whose picture was never
    // saved.
    os::UserDefaults::standard()->setObject(kPicKeyDefaultsKey, key);
    return true;
}

void LaunchImageView::setIs3sDelay(bool delayed) {
    is3sDelay_ = delayed;
    // Acts when the login finished first. With a login done after 1 s, setIsFinishLogin only
    // records its flag and the handle runs here at 3 s; with one done after 5 s, the handle runs
    // there instead.
    if (delayed && isFinishLogin_ && removeHandle_) {
        const auto keepAlive = selfAs(this);
        removeHandle_();
    }
}

void LaunchImageView::setIsFinishLogin(bool finished) {
    isFinishLogin_ = finished;
    if (finished && is3sDelay_) {
        // The handle lets go of this view; keep it until it has left its parent.
        const auto keepAlive = selfAs(this);
        if (removeHandle_) {
            removeHandle_();
        }
        removeFromSuperview();
    }
}

}  // namespace lumesca
