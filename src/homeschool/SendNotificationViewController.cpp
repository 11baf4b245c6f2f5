#include "homeschool/SendNotificationViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SendNotificationViewController)

namespace {

constexpr double kNoticeVoteBarWidth = 60;
constexpr double kNoticeVoteBarHeight = 49;

}  // namespace

void SendNotificationViewController::init() {
    HomeworkViewController::init();
    smsMessageTypeStr = "2";
    sendTypeStr = "TZ";
    homeworkContentHeight = 300.0;
    bgColor = ui::Color::white(0.95);
}

void SendNotificationViewController::viewDidLoad() {
    HomeworkViewController::viewDidLoad();
    setTitle("发通知");
    // The four-button bar stays as it is; the vote gets a bar of its own just above its left end, where
    // the voice row leaves room: its right end holds "保存为模板" and the timed-send time.
    voteBar = ui::make<toolBarView>(ui::Rect{0, ui::Screen::main().height() - 2 * kNoticeVoteBarHeight,
                                             kNoticeVoteBarWidth, kNoticeVoteBarHeight});
    voteBar->setBackgroundColor(ui::Color::hex("F8F8F8"));
    voteBar->toolBarBtnNumber = 1;
    voteBar->toolBarBtnImageArr = {ui::Image::named("Add_Vote_Image")};
    voteBar->toolBarBtnNames = {"投票"};
    voteBar->delegate = std::weak_ptr<toolBarViewDelegate>(selfAs(this));
    voteBar->creatToolBarViewItem();
    // Its one button reports the vote's own tag, not the photo button's.
    if (voteBar->toolBarBtn) {
        voteBar->toolBarBtn->setTag(kVoteButtonTag);
    }
    view()->addSubview(voteBar);
}

void SendNotificationViewController::toolBarBtnActionDelegate(std::int64_t tag) {
    if (tag == kVoteButtonTag) {
        LOG_DEBUG("btnTag : {}", tag);
        openVoteEditor();
        return;
    }
    HomeworkViewController::toolBarBtnActionDelegate(tag);
}

void SendNotificationViewController::openVoteEditor() {
    auto editor = ui::ClassRegistry::shared().create<ui::ViewController>("VoteViewController");
    if (!editor || !navigationController()) {
        return;
    }
    if (auto entry = std::dynamic_pointer_cast<VoteViewControllerEntry>(editor)) {
        entry->setDelegate(std::weak_ptr<VoteViewControllerDelegate>(selfAs(this)));
        if (!initialvoteOptionArr.empty()) {
            entry->setVoteOptionsArr(initialvoteOptionArr);
        }
    }
    navigationController()->pushViewController(editor, true);
}

void SendNotificationViewController::doneBtnActionVoteViewControllerDelegate_voteOptionArr_initialvoteOptionArr(
    ui::Control*, const nlohmann::json& voteOptionArr, const std::vector<std::string>& options) {
    initialvoteOptionArr = options;
    voteJsonStr = toJSONData(voteOptionArr);
}

std::string SendNotificationViewController::toJSONData(const nlohmann::json& voteOptionArr) {
    if (!voteOptionArr.is_array() || voteOptionArr.empty()) {
        return {};
    }
    // Compact rather than pretty-printed and then stripped of blanks, which took the spaces out of the
    // teacher's option texts too.
    nlohmann::ordered_json options = nlohmann::ordered_json::array();
    for (const auto& record : voteOptionArr) {
        nlohmann::ordered_json option;
        option["id"] = record.value("id", "");
        option["content"] = record.value("content", "");
        options.push_back(std::move(option));
    }
    return options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace lumesca
