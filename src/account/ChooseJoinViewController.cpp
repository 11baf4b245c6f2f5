/*
 * Shows a web page for picking a school and turns the pick into a native screen. Each navigation
 * let through schedules configJS, which installs the script function; a call from the page then
 * starts the grade request. gradesReply stores the school in RegisterModel and pushes the grade
 * choice. schoolId_ and schoolName_ carry the school from the request to its reply.
 */
#include "account/ChooseJoinViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "account/JoinClassFlowReplies.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "account/SelectRoleViewController.h"
#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChooseJoinViewController)

namespace {

constexpr std::string_view kChooseJoinRefusedEnding = "undefined";

}  // namespace

ChooseJoinViewController::ChooseJoinViewController()
    : WebViewViewController(ApiEndpoints::gatewayHost(kSchoolSearchPath)) {}

void ChooseJoinViewController::init() {
    WebViewViewController::init();
    // Set after the base init, so this value stands whatever the base chose.
    isSaveCache = false;
}

void ChooseJoinViewController::viewDidLoad() {
    WebViewViewController::viewDidLoad();
    setTitle("选择学校");
}

void ChooseJoinViewController::configJS() {
    // The function is kept after this call returns, so it holds the screen weakly; a strong hold
    // could keep the screen alive through its own function.
    setScriptFunction(kSchoolBridgeName, [weak = std::weak_ptr<ChooseJoinViewController>(selfAs(this))](
                                             const std::vector<std::string>& arguments) {
        const auto screen = weak.lock();
        // A call without both the id and the name names no school.
        if (!screen || arguments.size() < 2) {
            return;
        }
        screen->requestModelWithSchool_id_school_name(arguments[0], arguments[1]);
    });
}

bool ChooseJoinViewController::shouldStartLoad(ui::WebView& /*webView*/, const ui::URLRequest& request,
                                               ui::WebNavigationType /*navigationType*/) {
    if (request.url.ends_with(kChooseJoinRefusedEnding)) {
        return false;
    }
    // Scheduled anew for each accepted navigation, so the page it brings in gets the function too.
    // A screen closed during the delay is skipped.
    os::dispatch_after(kConfigDelay, [weak = std::weak_ptr<ChooseJoinViewController>(selfAs(this))] {
        if (const auto screen = weak.lock()) {
            screen->configJS();
        }
    });
    return true;
}

void ChooseJoinViewController::requestModelWithSchool_id_school_name(const std::string& schoolId,
                                                                     const std::string& schoolName) {
    // Held here until the grades arrive, so a refused or failed request leaves the school in
    // RegisterModel as it was.
    schoolId_ = schoolId;
    schoolName_ = schoolName;
    showWaitingView();
    HttpConnctionManager::sharedInstance().queryGradeAndClassWithSchool_id_successedBlock_failedBolck(
        schoolId, joinClassFlowReply(selfAs(this), &ChooseJoinViewController::gradesReply),
        joinClassFlowFailure(selfAs(this), &ChooseJoinViewController::networkFailed));
}

// The waiting view comes off first, which covers each way out below. A missing "gradeList" reaches
// the parser as null, and an empty result ends in a tip instead of the next screen.
void ChooseJoinViewController::gradesReply(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply));
        return;
    }
    auto& model = RegisterModel::shared();
    model.setSchoolId(schoolId_);
    model.setSchoolName(schoolName_);
    auto grades = GradeListModel::parsingGradeListWithList(reply.value("gradeList", nlohmann::json()));
    if (grades.empty()) {
        showTip("该校没有年级");
        return;
    }
    auto next = SelectRoleViewController::initWithIsSelectRole(false);
    next->setGradeList(std::move(grades));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(next, true);
    }
}

void ChooseJoinViewController::networkFailed() {
    removeWaitingView();
    showTip("网络异常");
}

void ChooseJoinViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

}  // namespace lumesca
