/*
 * Lays out a short menu of white rows from a constant table and opens another screen when one is
 * tapped. viewDidLoad calls createView, which builds one row per table entry and gives its tag to
 * a tap recognizer. The tap comes back through imgTap, which turns the tag into a class name and
 * has the class registry create that screen.
 */
#include "contacts/ContactMoreViewController.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ContactMoreViewController)

namespace {

struct ContactMoreRow {
    int tag;
    double y;
    const char* icon;
    const char* text;
};

// With kRowHeight 50 the first row covers 64 to 114, so the second, at 124, leaves a gap of 10; a
// third would go at 184.
constexpr ContactMoreRow kContactMoreRows[] = {
    {ContactMoreViewController::kInviteRowTag, 64, "3-1通话-更多_03.png", "发送班级码,邀请好友加入班级"},
    {ContactMoreViewController::kJoinRowTag, 124, "3-1通话-更多_07.png", "申请加入班级"},
};

}  // namespace

void ContactMoreViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("更多");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    createView();
}

void ContactMoreViewController::createView() {
    const double width = ui::Screen::main().width();
    const std::weak_ptr<ContactMoreViewController> weak = selfAs(this);
    for (const auto& entry : kContactMoreRows) {
        auto row = ui::make<ui::View>(ui::Rect{0, entry.y, width, kRowHeight});
        row->setBackgroundColor(ui::Color::white());
        row->setUserInteractionEnabled(true);
        row->setTag(entry.tag);
        auto icon = ui::make<ui::ImageView>(ui::Image::named(entry.icon));
        icon->setFrame({5, 10, 30, 30});
        row->addSubview(icon);
        // Spans 40 to width - 40, so a long text ends 5 points before the arrow at width - 35.
        auto label = ui::make<ui::Label>(ui::Rect{40, 10, width - 80, 30});
        label->setFont(ui::Font::system(15));
        label->setTextColor(ui::Color::black());
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setText(entry.text);
        row->addSubview(label);
        auto arrow = ui::make<ui::ImageView>(ui::Image::named("contact_arrow_right@2x"));
        arrow->setFrame({width - 35, 16, 13, 17});
        row->addSubview(arrow);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The screen's view holds the row and its recognizer, so a strong pointer here would close
        // a cycle and keep the screen alive. The tag is copied because the handler runs long after
        // the loop.
        tap->addTarget(row.get(), [weak, tag = entry.tag](ui::GestureRecognizer&) {
            if (const auto screen = weak.lock()) {
                screen->imgTap(tag);
            }
        });
        row->addGestureRecognizer(tap);
        view()->addSubview(row);
    }
}

void ContactMoreViewController::imgTap(int tag) {
    const char* className = tag == kInviteRowTag ? "InvitationViewController"
                            : tag == kJoinRowTag ? "JoinClassViewController"
                                                 : nullptr;
    // A tag outside the table opens nothing.
    if (!className) {
        return;
    }
    const auto screen = ui::ClassRegistry::shared().createController(className);
    if (screen && navigationController()) {
        navigationController()->pushViewController(screen, true);
    }
}

}  // namespace lumesca
