#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
class TextView;
class View;
}  // namespace ui

namespace sdk {

// The look the two composers share: a bar with "取消" on the left and the send button on the right, a line
// naming the recipients, and the editable body below.
struct ComposerView {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::Label> recipients;
    std::shared_ptr<ui::TextView> body;
};

// "收件人:" followed by each recipient.
std::string recipientsLine(const std::vector<std::string>& recipients);

ComposerView makeComposerView(const std::string& body, std::function<void()> onCancel,
                              std::function<void()> onSend);

}  // namespace sdk
