/*
 * Shows the user's role in a badge and, for a teacher, the experience value fetched from the
 * server. The role is read once in init and then decides the title, the layout and whether taps
 * arrive. Texts go through showTitle, whether they come from init or from a reply to requestExp.
 * Leaving the experience page runs the same request again.
 */
#include "profile/RoleButton.h"

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr ui::Size kRoleButtonIconSize{10.5, 12.5};
constexpr double kRoleButtonTitleX = 12.5;
constexpr double kRoleButtonTitleHeight = 20;

// The value a getExp reply shows: the number in "desc" when "ret" is "0", else nothing.
std::optional<std::string> roleButtonExperience(const nlohmann::json& reply) {
    if (stringForKey(reply, "ret") != "0") {
        return std::nullopt;
    }
    // A successful reply without a value counts as zero, not as a failure; a "ret" of "1" gives
    // nothing, which the badge shows as failed.
    if (stringForKey(reply, "desc").empty()) {
        return "0";
    }
    return std::to_string(integerForKey(reply, "desc"));
}

}  // namespace

std::shared_ptr<RoleButton> RoleButton::initWithFrame(ui::Rect frame) {
    return ui::make<RoleButton>(frame);
}

void RoleButton::init() {
    ui::Button::init();
    titleLabel()->setFont(ui::Font::boldSystem(12));
    // Must be set before the first showTitle, which picks the parent's or the teacher's form by
    // it.
    isTeacher_ = LoginUserUtil::isTeacher();
    setUserInteractionEnabled(isTeacher_);
    if (!isTeacher_) {
        showTitle(kParentTitle);
        return;
    }
    setImage(ui::Image::named(kTeacherIcon));
    // These teachers get a fixed zero and no request is sent from here.
    if (LoginUserUtil::isVisitor() || LoginUserUtil::isRegister()) {
        showTitle("0");
        return;
    }
    showTitle(kQuerying);
    requestExp();
}

void RoleButton::showTitle(const std::string& value) {
    if (isTeacher_) {
        setTitle(fmt::format(kTeacherTitleFormat, value));
        setTitleColor(ui::Color::hex(kTeacherColour));
    } else {
        setTitle(std::string(kParentTitle));
        setTitleColor(ui::Color::white());
    }
    setNeedsLayout();
}

void RoleButton::requestExp() {
    // The callbacks hold the badge weakly, so a pending request doesn't keep it alive and a late
    // reply to a destroyed badge is dropped.
    const std::weak_ptr<RoleButton> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getExp_failedBlock(
        [weak](const nlohmann::json& reply) {
            if (const auto badge = weak.lock()) {
                badge->showTitle(roleButtonExperience(reply).value_or(kQueryFailed));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto badge = weak.lock()) {
                badge->showTitle(kQueryFailed);
            }
        });
}

void RoleButton::webViewExpReload() {
    // The old value stays on show until the reply, as the querying text is set only in init.
    requestExp();
}

void RoleButton::layoutSubviews() {
    const ui::Rect bounds = this->bounds();
    if (isTeacher_) {
        const double iconTop = (bounds.height() - kRoleButtonIconSize.height) / 2;
        imageView()->setFrame({0, iconTop, kRoleButtonIconSize.width, kRoleButtonIconSize.height});
        // Icon and title share this centre line: in a badge 30 high the icon starts at 8.75, the
        // line is at 15 and the title starts at 5.
        const double centreLine = iconTop + kRoleButtonIconSize.height / 2;
        titleLabel()->setFrame({kRoleButtonTitleX, centreLine - kRoleButtonTitleHeight / 2,
                                bounds.width() - kRoleButtonTitleX, kRoleButtonTitleHeight});
    } else {
        imageView()->setFrame({});
        titleLabel()->setFrame(
            {0, (bounds.height() - kRoleButtonTitleHeight) / 2, bounds.width(), kRoleButtonTitleHeight});
    }
}

void RoleButton::stateDidChange() {
    // A highlight is taken back and the base class's handling skipped, so the base never reacts to
    // a highlighted badge.
    if (isHighlighted()) {
        setHighlighted(false);
        return;
    }
    ui::Button::stateDidChange();
}

}  // namespace lumesca
