/*
 * Connects a web page to native screens: the page's script calls two installed functions, one to
 * show a tip and one to open a screen by a short action name. Most targets are created from their
 * class name, with an optional step that sets them up through an entry interface. One action
 * presents a send menu instead, and this page, as the menu's delegate, pushes the screen chosen
 * there. Going back walks the web history first, and the opener is told once that history is used
 * up.
 */
#include "profile/ExpWebViewController.h"

#include "chat/ChatScreenEntry.h"
#include "contacts/ContactsScreenEntry.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/net/URLCache.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

std::shared_ptr<ExpWebViewController> ExpWebViewController::initWithUrl(std::string url) {
    return ui::make<ExpWebViewController>(std::move(url));
}

// The user id is read at the time of the call, so a string kept from earlier still names the user
// it was built for.
std::string ExpWebViewController::pageUrl() {
    return serverBaseUrl(ServerRole::TerminalGateway) + kPagePath + LoginUserUtil::userId();
}

void ExpWebViewController::viewDidLoad() {
    WebViewViewController::viewDidLoad();
    setTitle(kTitle);
}

void ExpWebViewController::configJS() {
    // The installed functions capture the page weakly: a strong pointer would let a stored
    // function keep its own page alive. A call that comes after the page is gone does nothing.
    const std::weak_ptr<ExpWebViewController> weak = selfAs(this);
    setScriptFunction("expAction", [weak](const std::vector<std::string>& arguments) {
        if (const auto page = weak.lock()) {
            page->expAction(firstArgument(arguments));
        }
    });
    setScriptFunction("expTips", [weak](const std::vector<std::string>& arguments) {
        if (const auto page = weak.lock()) {
            page->expTips(firstArgument(arguments));
        }
    });
}

void ExpWebViewController::backBtnClicked() {
    if (webView()->canGoBack()) {
        // Emptied before the step back, so that the earlier page is not answered from this cache
        // with an outdated value.
        net::URLCache::shared().removeAllCachedResponses();
        webView()->goBack();
        // Returning here keeps the delegate silent while the user is still inside the page's
        // history.
        return;
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
    // Runs whether or not there was a navigation controller to pop. The delegate is weak, so an
    // opener that is already gone is skipped.
    if (const auto listener = delegate.lock()) {
        listener->webViewExpReload();
    }
}

void ExpWebViewController::expTips(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// Names are compared exactly, including case. A new shortcut needs a branch here as well as the
// script's call; until then its name ends in the debug log.
void ExpWebViewController::expAction(const std::string& name) {
    if (name == "gotoYq") {
        pushControllerNamed("InvitationViewController");
    } else if (name == "gotoJxhd") {
        showSendMenu();
    } else if (name == "gotoBjkj") {
        pushControllerNamed("ChatListViewController", [](ui::ViewController& chatList) {
            // The screen is known here by its class name alone, so the cast looks for the entry
            // interface at run time. A screen without it simply misses the back setting.
            if (auto* entry = dynamic_cast<ChatScreenEntry*>(&chatList)) {
                entry->initWithBack(true);
            }
        });
    } else if (name == "gotoBjth") {
        // The contacts screen alone waits a moment before it is pushed.
        os::dispatch_after(kContactsDelay, [weak = std::weak_ptr<ExpWebViewController>(selfAs(this))] {
            // The page can be closed during the 0.1 second wait; the lock then fails and nothing
            // is pushed.
            if (const auto page = weak.lock()) {
                page->pushControllerNamed("ContactViewController", [](ui::ViewController& contacts) {
                    if (auto* entry = dynamic_cast<ContactsScreenEntry*>(&contacts)) {
                        entry->initWithBack(true);
                    }
                });
            }
        });
    } else {
        LOG_DEBUG("the experience page asked for an unknown screen: {}", name);
    }
}

// Creates the menu by class name and gives up with a warning if none can be made. The menu reports
// its choice to the five delegate methods below, which works because this page is set as its
// delegate before it is presented.
void ExpWebViewController::showSendMenu() {
    const auto menu = ui::ClassRegistry::shared().createController("AddSendViewController");
    if (!menu) {
        LOG_WARN("no send menu to show");
        return;
    }
    // A menu that lacks the entry interface is still presented, but without a delegate or the call
    // to hide its buttons.
    if (const auto entry = std::dynamic_pointer_cast<AddSendViewControllerEntry>(menu)) {
        entry->setDelegate(std::static_pointer_cast<AddSendViewControllerDelegate>(selfAs(this)));
        entry->hideButtons();
    }
    // The navigation controller presents the menu where there is one; otherwise the page does so
    // itself. Both branches are cast to the base type because the conditional needs one common
    // type.
    const auto navigation = navigationController();
    const std::shared_ptr<ui::ViewController> presenter =
        navigation ? std::static_pointer_cast<ui::ViewController>(navigation)
                   : std::static_pointer_cast<ui::ViewController>(selfAs(this));
    presenter->presentViewController(menu, true);
}

// The sender is ignored here and in the next four methods, since each method already stands for
// one choice.
void ExpWebViewController::sendHomeworkBtnActionDelegate(ui::Control*) {
    pushControllerNamed("HomeworkViewController");
}

void ExpWebViewController::sendNotificationBtnActionDelegate(ui::Control*) {
    pushControllerNamed("SendNotificationViewController");
}

void ExpWebViewController::sendCommentBtnActionDelegate(ui::Control*) {
    pushControllerNamed("SendCommentViewController");
}

void ExpWebViewController::sendOfficeMessageBtnActionDelegate(ui::Control*) {
    // The setup step asks the composer to show its recipient list, which the other choices do not
    // need.
    pushControllerNamed("SendOfficeMessageViewController", [](ui::ViewController& composer) {
        if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(&composer)) {
            entry->setIsShowRecipientList(true);
        }
    });
}

void ExpWebViewController::manageModelBtnActionDelegate(ui::Control*) {
    pushControllerNamed("ModelTabController");
}

}  // namespace lumesca
