/*
 * Shows a web page and, when it was opened from a banner record, a panel for sharing it. A tap on
 * the panel arrives in sharedClickedWithType, which copies the record into the sharing tool and
 * starts the share; failures come back as tips and a WeChat success goes on to shareToClass.
 * configJS gives the page's scripts named functions that open links, play videos, show tips or
 * push other screens. Callbacks hold the controller weakly, because they may run after it has
 * closed. Opened by plain address, the page has no record and so no panel.
 */
#include "campaigns/SharedWebViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "campaigns/CampaignScreenEntry.h"
#include "campaigns/SharedTool.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/RollAdsDataDTO.h"
#include "platform/os/Device.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

// The base class is built before dto_, so the record is read here before it is moved from. A null
// record gives an empty address and false for the second argument.
SharedWebViewController::SharedWebViewController(std::shared_ptr<RollAdsDataDTO> dto)
    : WebViewViewController(dto ? dto->adsAction : std::string(), dto && dto->monitorParam == "1"),
      dto_(std::move(dto)) {}

void SharedWebViewController::init() {
    WebViewViewController::init();
    if (dto_) {
        setTitle(dto_->adsTitle);
    }
}

std::shared_ptr<SharedWebViewController> SharedWebViewController::initWithInfo(
    std::shared_ptr<RollAdsDataDTO> dto) {
    return ui::make<SharedWebViewController>(std::move(dto));
}

std::shared_ptr<SharedWebViewController> SharedWebViewController::initWithUrl_isNeedUserInfo(
    std::string url, bool isNeedUserInfo) {
    return ui::make<SharedWebViewController>(std::move(url), isNeedUserInfo);
}

std::shared_ptr<SharedWebViewController> SharedWebViewController::initWithUrl_isNeedUserInfo_param(
    std::string url, bool isNeedUserInfo, std::optional<std::string> param) {
    return ui::make<SharedWebViewController>(std::move(url), isNeedUserInfo, std::move(param));
}

void SharedWebViewController::viewDidLoad() {
    WebViewViewController::viewDidLoad();
    isSaveCache = false;
    // Only "-1" turns the panel off; other values, even an empty one, show it.
    if (dto_ && dto_->iscut_screen != "-1") {
        sharedView();
        ui::Rect frame = webView()->frame();
        // The panel covers the bottom strip of the screen, so the web view gives up the same
        // height and the end of the page stays visible.
        frame.size.height -= kSharedViewHeight;
        webView()->setFrame(frame);
    }
}

// Built on first use and then kept, so calling this is what puts the panel on the screen.
const std::shared_ptr<SharedView>& SharedWebViewController::sharedView() {
    if (!sharedView_) {
        const auto& screen = ui::Screen::main();
        sharedView_ = SharedView::initWithFrame(
            {0, screen.height() - kSharedViewHeight, screen.width(), kSharedViewHeight});
        sharedView_->delegate = std::static_pointer_cast<SharedViewDelegate>(selfAs(this));
        view()->addSubview(sharedView_);
    }
    return sharedView_;
}

// One tool serves all shares of this page. It is built on the first share, with the page as its
// delegate for WeChat's answers.
const std::shared_ptr<SharedTool>& SharedWebViewController::sharedTool() {
    if (!sharedTool_) {
        sharedTool_ = SharedTool::create();
        sharedTool_->delegate = std::static_pointer_cast<SharedToolDelegate>(selfAs(this));
    }
    return sharedTool_;
}

// ---- Sharing ----

void SharedWebViewController::sharedClickedWithType(int type) {
    if (!dto_) {
        return;
    }
    const auto& tool = sharedTool();
    // "1" shares a picture of the page; other values share the link.
    tool->isCutScreen = dto_->iscut_screen == "1";
    if (tool->isCutScreen) {
        // The picture is taken at the moment of the tap. The same scale is used for rendering and
        // for wrapping the bitmap, so that the image keeps the view's size in points.
        auto picture =
            std::make_shared<const img::Bitmap>(ui::render(*webView(), ui::Screen::main().scale()));
        tool->shareImage = ui::Image::withBitmap(std::move(picture), ui::Screen::main().scale());
    }
    // The panel's numbers 0 to 3 are the tool's SharedType values, so no mapping is needed; both
    // must change together.
    tool->sharedType = type;
    tool->title = dto_->adsTitle;
    tool->iconUrl = dto_->ads_icon;
    tool->sharedUrl = dto_->share_url;
    tool->shareId = dto_->adsId;
    // The page owns the tool and the tool keeps this handler, so a strong reference to the page
    // would form a cycle and neither would be released.
    tool->shareHandle([weak = std::weak_ptr<SharedWebViewController>(selfAs(this))](const std::string& text) {
        if (const auto page = weak.lock(); page && !text.empty()) {
            page->showTip(text);
        }
    });
}

void SharedWebViewController::shareToWeixinResult(const sdk::WeChatResponse& response) {
    // Failures need nothing here: the tool has already passed their text to the handler, which
    // shows it as a tip.
    if (response.errCode == sdk::kWeChatSuccess) {
        shareToClass("0");
    }
}

void SharedWebViewController::shareToClass(const std::string& classId) {
    const std::string appCode = kChatAppCode;
    // Cuts the app code off the front by length alone, without comparing it: with a code of 4
    // characters, an id of 10 keeps its last 6. An id no longer than the code is sent whole, which
    // keeps substr within range and the id from becoming empty; "0" therefore goes out as it is.
    const std::string id = classId.size() > appCode.size() ? classId.substr(appCode.size()) : classId;
    const std::weak_ptr<SharedWebViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().shareClassspace_UserId_ClassId_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(), LoginUserUtil::userId(), id,
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            // A successful reply is silent; only a refusal or a network failure shows a tip.
            if (!page || isReplySuccess(reply)) {
                return;
            }
            page->showTip(replyRefusalText(reply));
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->showTip(kNetworkError);
            }
        });
}

void SharedWebViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- The page's script bridge ----

void SharedWebViewController::configJS() {
    const std::weak_ptr<SharedWebViewController> weak = selfAs(this);
    // Wraps an action as a script function: it does nothing once the page is gone, and otherwise
    // passes on the page and the first script argument only.
    const auto withPage = [weak](auto action) {
        return [weak, action](const std::vector<std::string>& arguments) {
            if (const auto page = weak.lock()) {
                action(*page, firstArgument(arguments));
            }
        };
    };
    const auto openOutside = withPage(
        [](SharedWebViewController&, const std::string& link) { WebViewViewController::openOutside(link); });
    setScriptFunction("goFileDown", openOutside);
    setScriptFunction("down_file", openOutside);
    setScriptFunction("play", withPage([](SharedWebViewController& page, const std::string& address) {
                          page.play(address);
                      }));
    setScriptFunction("expTips", withPage([](SharedWebViewController& page, const std::string& text) {
                          page.showTip(text);
                      }));
    // The returned function keeps just the className pointer, so pass string literals, which live
    // as long as the program. withPage is captured by reference, which is enough because pushing
    // is used only inside configJS.
    const auto pushing = [&withPage](const char* className) {
        return withPage([className](SharedWebViewController& page, const std::string&) {
            page.pushControllerNamed(className);
        });
    };
    setScriptFunction("downloadFree", pushing("KXCourseFreeViewController"));
    setScriptFunction("subjectFile", pushing("SingleCoachViewController"));
    setScriptFunction("lastClass", pushing("LastTopicViewController"));
    setScriptFunction("Deciphering", pushing("DecipheringMainViewController"));
    setScriptFunction("Como", withPage([](SharedWebViewController& page, const std::string& resourceId) {
                          page.pushControllerNamed(
                              "KXMutiViewController", [&resourceId](ui::ViewController& bundle) {
                                  // The screen is made by name and set up through an interface, so
                                  // this code does not depend on its class. A screen without that
                                  // interface is left as it is.
                                  if (auto* entry = dynamic_cast<CourseShopScreenEntry*>(&bundle)) {
                                      entry->initWithResId_type(resourceId, "4");
                                  }
                              });
                      }));
    // The script's argument is ignored here; the screen always gets event type "1".
    setScriptFunction("setUserPhone", withPage([](SharedWebViewController& page, const std::string&) {
                          page.pushControllerNamed(
                              "EventVerifyViewController", [](ui::ViewController& verify) {
                                  if (auto* entry = dynamic_cast<CampaignScreenEntry*>(&verify)) {
                                      entry->initWithEventType("1");
                                  }
                              });
                      }));
}

void SharedWebViewController::play(const std::string& address) {
    // Playback is queued on the main loop, so the address is copied and the page is looked up
    // again when the block runs, as it may have closed in between.
    os::dispatch_main([weak = std::weak_ptr<SharedWebViewController>(selfAs(this)), address] {
        const auto page = weak.lock();
        if (!page) {
            return;
        }
        page->presentVideoPlayer(address);
    });
}

}  // namespace lumesca
