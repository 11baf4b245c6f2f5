#include "homeschool/SendCommentViewController.h"

#include "foundation/Utf16.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SendCommentViewController)

void SendCommentViewController::init() {
    HomeworkViewController::init();
    smsMessageTypeStr = "3";
    sendTypeStr = "DP";
    homeworkContentHeight = 300.0;
    bgColor = ui::Color::white(0.95);
}

void SendCommentViewController::viewDidLoad() {
    HomeworkViewController::viewDidLoad();
    setTitle("发评语");
}

std::optional<std::string> SendCommentViewController::templateBodyToSave(std::string& refusal) const {
    // The typed body: the content cell reports the end of editing, so this is what the teacher sees.
    const std::size_t length = Utf16::length(homeworkContentStr);
    if (length == 0 || length > kTemplateLimit) {
        refusal = "模板内容不得超过244个字并且不为空";
        return std::nullopt;
    }
    return homeworkContentStr;
}

}  // namespace lumesca
