/*
 * Keeps one shared label with the number of free downloads and fills it from the server.
 * showRestTimes sends the request, and its answer goes through setRestTimes, which stores the
 * count, marks it known and builds the coloured text. forgetRestTimes undoes all three when the
 * account ends.
 */
#include "doclibrary/RestTimesLabel.h"

#include <string>

#include <nlohmann/json.hpp>

#include "doclibrary/HttpRequestManager.h"
#include "foundation/Utf16.h"
#include "platform/ui/Color.h"
#include "platform/ui/Object.h"

namespace lumesca {
namespace {

constexpr const char* kRestTimesLead = "尊贵的Lumesca用户,您当前享有";
constexpr const char* kRestTimesTail = "次文档免费下载权益,下载券为0的文档不计入下载次数";

// Returns the slot itself by reference, so label() can fill it and resetForTesting() can empty it.
std::shared_ptr<RestTimesLabel>& restTimesShared() {
    static std::shared_ptr<RestTimesLabel> shared;
    return shared;
}

}  // namespace

RestTimesLabel::RestTimesLabel() = default;

void RestTimesLabel::init() {
    ui::Label::init();
    setFont(ui::Font::system(12));
    setTextColor(ui::Color::hex(kTextColor));
    setNumberOfLines(2);
    forgottenWithAccount_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::DocumentQuota, selfAs(this), &RestTimesLabel::forgetRestTimes);
}

void RestTimesLabel::forgetRestTimes() {
    restTimes_ = 0;
    // This flag is what tells a forgotten count from a real 0, so it must be cleared together with
    // the number.
    hasRestTimes_ = false;
    setAttributedText(std::nullopt);
}

std::shared_ptr<RestTimesLabel> RestTimesLabel::label() {
    auto& shared = restTimesShared();
    if (!shared) {
        shared = ui::make<RestTimesLabel>();
    }
    return shared;
}

void RestTimesLabel::resetForTesting() {
    restTimesShared().reset();
}

void RestTimesLabel::showRestTimes() {
    showRestTimes(nullptr);
}

void RestTimesLabel::showRestTimes(std::function<void(bool answered)> done) {
    // Two callbacks need the same function, so both hold it through one shared pointer. A null
    // `done` gives an empty function, which each callback tests before calling.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    HttpRequestManager::requestRestTimes(
        [shared](const nlohmann::json& reply) {
            const nlohmann::json* count = nullptr;
            if (reply.is_object()) {
                if (const auto found = reply.find("resttimes"); found != reply.end()) {
                    count = &*found;
                }
            }
            // The label is looked up when the answer arrives, not when the request is sent. The
            // count is stored before `done` runs, so `done` can already read it.
            label()->setRestTimes(HttpRequestManager::integerValue(count));
            if (*shared) {
                (*shared)(true);
            }
        },
        [shared] {
            if (*shared) {
                (*shared)(false);
            }
        });
}

void RestTimesLabel::setRestTimes(std::int64_t restTimes) {
    restTimes_ = restTimes;
    hasRestTimes_ = true;
    const std::string count = std::to_string(restTimes);
    ui::AttributedString text(kRestTimesLead + count + kRestTimesTail);
    // The range is counted in UTF-16 units, not bytes, because the lead text holds Chinese
    // characters that take several bytes each in UTF-8. For a count of 12 it starts right after
    // the lead and is 2 long.
    text.addForegroundColor({Utf16::length(kRestTimesLead), Utf16::length(count)}, ui::Color::hex(kCountColor));
    setAttributedText(std::move(text));
}

}  // namespace lumesca
