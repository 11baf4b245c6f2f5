#include "homeschool/SendNotificationViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SendNotificationViewController)

namespace {

constexpr double kNoticeVoteButtonWidth = 50;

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
    // The vote gets a button of its own in the navigation bar, left of "发送", styled like it. Laid over
    // the form it would cover part of the voice row, which scrolls under anything placed there.
    const ui::Rect send = m_rightBtn->frame();
    voteBtn = ui::make<ui::Button>(
        ui::Rect{send.minX() - kNoticeVoteButtonWidth, send.minY(), kNoticeVoteButtonWidth, send.height()});
    voteBtn->setTitle(kVoteTitle);
    voteBtn->setTitleColor(ui::Color::white());
    voteBtn->setTitleColor(ui::Color::white().withAlpha(0.5), ui::ControlState::Highlighted);
    voteBtn->titleLabel()->setFont(ui::Font::system(16));
    // It reports the vote's own tag, as a tool-bar button would.
    voteBtn->setTag(kVoteButtonTag);
    voteBtn->addAction(ui::ControlEvent::TouchUpInside,
                       [weak = std::weak_ptr<SendNotificationViewController>(selfAs(this))](ui::Control&) {
                           if (const auto composer = weak.lock()) {
                               composer->toolBarBtnActionDelegate(kVoteButtonTag);
                           }
                       });
    navigationBG->addSubview(voteBtn);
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
