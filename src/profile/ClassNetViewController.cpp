/*
 * Asks for the usage each time the screen is about to appear and draws it when the reply comes.
 * The reply goes through usageAnswered, which stores the figures, to setUI, which rebuilds the
 * whole usage view from them and stacks rows with addUsageRow. The user type decides between one
 * row from the total and used times and one row per child in the list. It must be set before the
 * screen appears, as it also goes into the request.
 */
#include "profile/ClassNetViewController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DateExtensions.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Clock.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ClassNetViewController)

namespace {

constexpr double kClassNetBandHeight = 40;
constexpr double kClassNetTrackHeight = 12;
constexpr double kClassNetPercentWidth = 50;
constexpr double kClassNetMargin = 15;

std::shared_ptr<ui::Label> classNetLabel(ui::View& parent, ui::Rect frame, const std::string& text,
                                         const ui::Font& font, ui::Color colour) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(colour);
    parent.addSubview(label);
    return label;
}

std::int64_t classNetInteger(const std::string& text) {
    // Wraps the text in a one-key map so that children's figures are converted by the same
    // integerForKey as the reply's own numbers.
    return integerForKey(nlohmann::json{{"value", text}}, "value");
}

}  // namespace

std::string ClassNetViewController::percentText(std::int64_t used, std::int64_t total) {
    // Keeps the division below from giving NaN or infinity.
    if (total == 0) {
        return "0.0%";
    }
    char rounded[64];
    // Rounding to three places first leaves at most one decimal after the multiplication by 100: 2
    // of 3 becomes 0.667, then "66.7%". Use beyond the total is not capped, so 600 of 500 reads
    // "120.0%".
    std::snprintf(rounded, sizeof rounded, "%.3f", static_cast<double>(used) / static_cast<double>(total));
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.1f%%", std::strtod(rounded, nullptr) * 100);
    return shown;
}

void ClassNetViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
}

void ClassNetViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The callbacks hold the screen weakly: a pending request does not keep it alive, and an
    // answer arriving after it is gone is dropped.
    const std::weak_ptr<ClassNetViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getClassLatticeSearchType_mos_tel_successBlock_failedBlock(
        type_, kUsageQueryMonths, LoginUserUtil::accountOfCurrentLoginer().value_or(""),
        [weak](const nlohmann::json& reply) {
            if (auto screen = weak.lock()) {
                screen->usageAnswered(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (auto screen = weak.lock()) {
                // A failed request only shows the tip; setUI is not called, so an earlier drawing
                // stays.
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("网络异常", screen->view(), 1);
            }
        });
    // Empties the list because usageAnswered appends to it; without this the children would be
    // listed again on each appearance. It runs after the request is handed over, so it relies on
    // the reply arriving later than this method's end.
    dataList_.clear();
    requestSucceed_ = false;
    defultTeacherUse_ = kTeacherDefaultMinutes;
}

void ClassNetViewController::usageAnswered(const nlohmann::json& reply) {
    if (!isReplySuccess(reply)) {
        // An unsuccessful reply is still drawn: the total becomes 500 and, with requestSucceed_
        // left false, a non-parent's row shows 500 minutes remaining whatever was used.
        totalTime_ = kTeacherDefaultMinutes;
        usedTime_ = integerForKey(reply, "usedtime");
    } else if (integerForKey(reply, "ret") == 0) {
        // Reached only with a successful status and "ret" 0. With another "ret" nothing is stored,
        // and setUI draws from the values already held.
        totalTime_ = integerForKey(reply, "totaltime");
        usedTime_ = integerForKey(reply, "usedtime");
        requestSucceed_ = true;
        if (type_ == kParentType && reply.contains("childusedlist") && reply.at("childusedlist").is_array()) {
            for (const auto& entry : reply.at("childusedlist")) {
                dataList_.push_back(ChildModel::fromEntry(entry));
            }
        }
    }
    setUI();
}

void ClassNetViewController::setUI() {
    dateString_ = DateExtensions::stringWithFormat(os::now(), "MM月dd日 HH:mm");
    // Drops only the month's leading zero: "03月05日 09:07" becomes "3月05日 09:07", while "10月" stays
    // whole.
    if (!dateString_.empty() && dateString_.front() == '0') {
        dateString_.erase(0, 1);
    }
    // The old drawing is removed first, otherwise each reply would lay another one over it.
    if (usageView_) {
        usageView_->removeFromSuperview();
    }
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    usageView_ = ui::make<ui::View>(
        ui::Rect{0, kNavigationBarHeight, width, screen.height() - kNavigationBarHeight});
    view()->addSubview(usageView_);

    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kClassNetBandHeight});
    header->setBackgroundColor(ui::Color::hex("F3F4F6"));
    classNetLabel(*header, {0, 0, width, kClassNetBandHeight}, "  当月使用情况", ui::Font::named("Helvetica-Bold", 16),
                  ui::Color::black());
    usageView_->addSubview(header);

    const std::string intro = "尊敬的用户，您的Lattice免费通话当月使用情况如下(截止" + dateString_ + "):";
    const ui::Font introFont = ui::Font::system(14);
    // The measured text height plus 20 sets the label's height, and everything below is placed
    // from its bottom edge.
    const double introHeight = getStringheight_stringContent(introFont, intro).height + 20;
    auto introLabel = classNetLabel(*usageView_, {kClassNetMargin, header->frame().maxY(), width - 2 * kClassNetMargin,
                                                  introHeight},
                                    intro, introFont, ui::Color::black());
    introLabel->setNumberOfLines(0);
    auto closing = ui::make<ui::View>(ui::Rect{0, introLabel->frame().maxY(), width, 5});
    closing->setBackgroundColor(ui::Color::hex("F3F4F6"));
    usageView_->addSubview(closing);

    double top = closing->frame().maxY();
    if (type_ == kParentType) {
        // Each row starts where the last one's separator ended. An empty list leaves just the
        // header and the introduction.
        for (const auto& child : dataList_) {
            const std::int64_t used = classNetInteger(child.usedTime);
            const std::int64_t total = classNetInteger(child.totalTime);
            // The trailing spaces set the allowance apart from the heading and also keep the
            // heading from being empty, so a child without school and class still gets the heading
            // line.
            top = addUsageRow(*usageView_, top, child.childSchool + child.childClass + "    ",
                              "每月免费" + std::to_string(total) + "分钟", used, total, total - used);
        }
    } else {
        // Empty texts leave out the heading line. Without a successful reply the remaining minutes
        // are the fixed default, not total minus used.
        addUsageRow(*usageView_, top, "", "", usedTime_, totalTime_,
                    requestSucceed_ ? totalTime_ - usedTime_ : defultTeacherUse_);
    }
}

double ClassNetViewController::addUsageRow(ui::View& content, double top, const std::string& heading,
                                           const std::string& allowance, std::int64_t used, std::int64_t total, std::int64_t remaining) {
    const double width = ui::Screen::main().width();
    // Height 0 is a placeholder; the real one is known once `y` has passed all the parts.
    auto row = ui::make<ui::View>(ui::Rect{0, top, width, 0});
    row->setBackgroundColor(ui::Color::white());
    double y = 10;
    if (!heading.empty()) {
        const ui::Font font = ui::Font::system(14);
        const double headingWidth = getStringheight_stringContent(font, heading).width;
        classNetLabel(*row, {kClassNetMargin, y, headingWidth, 20}, heading, font, ui::Color::black());
        classNetLabel(*row, {kClassNetMargin + headingWidth, y, width - 2 * kClassNetMargin - headingWidth, 20},
                      allowance, font, ui::Color::rgb(53, 195, 169));
        // The heading line moves the track from 10 down to 38.
        y += 28;
    }
    // Leaves room for both margins, a gap of 10 and the percentage: on a width of 375 the track is
    // 285 wide and the percentage spans 310 to 360.
    const double trackWidth = width - 2 * kClassNetMargin - kClassNetPercentWidth - 10;
    auto track = ui::make<ui::View>(ui::Rect{kClassNetMargin, y, trackWidth, kClassNetTrackHeight});
    track->setBackgroundColor(ui::Color::hex("E5E5E5"));
    track->setCornerRadius(kClassNetTrackHeight / 2);
    row->addSubview(track);
    // With a zero total there is no ratio to draw, so the track stays empty beside "0.0%".
    if (total != 0) {
        const double ratio = static_cast<double>(used) / static_cast<double>(total);
        // The filled part is the used share of the track: 125 of 500 on a 285 track is 71.25 wide.
        auto fill = ui::make<ui::View>(ui::Rect{0, 0, trackWidth * ratio, kClassNetTrackHeight});
        fill->setBackgroundColor(ui::Color::rgb(44, 134, 234));
        fill->setCornerRadius(kClassNetTrackHeight / 2);
        track->addSubview(fill);
    }
    // Two points higher and four taller than the track, so both share one centre line.
    auto percent = classNetLabel(*row, {track->frame().maxX() + 10, y - 2, kClassNetPercentWidth, 16},
                                 percentText(used, total), ui::Font::system(11), ui::Color::white());
    percent->setTextAlignment(ui::TextAlignment::Center);
    percent->setBackgroundColor(ui::Color::hex("#A61C00"));
    y += kClassNetTrackHeight + 8;
    classNetLabel(*row, {kClassNetMargin, y, width - 2 * kClassNetMargin, 20},
                  "已使用" + std::to_string(used) + "分钟，剩余" + std::to_string(remaining) + "分钟",
                  ui::Font::system(14), ui::Color::black());
    y += 30;
    // The row ends 88 high with a heading and 60 without.
    row->setFrame({0, top, width, y});
    content.addSubview(row);
    auto separator = ui::make<ui::View>(ui::Rect{0, row->frame().maxY(), width, 1});
    separator->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    content.addSubview(separator);
    // The next row's top, 89 or 61 below this one's, counting the separator.
    return separator->frame().maxY();
}

}  // namespace lumesca
